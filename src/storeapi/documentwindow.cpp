#include "documentwindow.h"

#include "common/pageutils.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "orx/ksafe.h"

KHalixMainWindow *mainWindowForDocument(const QString &path)
{
    KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow();
    if (!window || !isSupportedDocument(path) || !orx::ksafe::mayOpen(path))
        return nullptr;
    const bool belongsElsewhere =
        window->headerbarType() == KHalixMainWindow::HeaderBarType::SeparateDocuments
        && !window->isRunProcess(path);
    return belongsElsewhere ? KHalixMainWindow::findOrCreateMainWindow() : window;
}

void reportDocumentCreated()
{
    KHalixApplication::instance()->getPluginCollectInfoMgr()->sendPluginInfoCollect(
        "bexil", "qlxoffice", "create");
}
