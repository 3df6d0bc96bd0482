#include "documentwindow.h"

#include "common/pageutils.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"

KHalixMainWindow *mainWindowForDocument(const QString &path)
{
    KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow();
    if (!window || !isSupportedDocument(path))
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
