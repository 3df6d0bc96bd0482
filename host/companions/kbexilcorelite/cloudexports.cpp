#include "cloudexports.h"

#include "corelite.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixnoticepage.h"
#include "mrvlite/cloud/cloudfolder.h"
#include "orx/journal.h"

#include <QUrl>

namespace {

void showLink(const QUrl &link)
{
    KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow();
    if (!window)
        return;
    const QString text = CoreLite::tr("The suite would share this cloud file:\n%1");
    auto *page = new KHalixNoticePage(KHalixPage::WidgetType::Browser, link.fileName(),
                                      text.arg(link.toDisplayString()), window);
    window->centralArea()->adoptPage(page);
    window->centralArea()->setCurrentPage(page);
}

void share(const QString &fileId, const QString &groupId, const SharelinkCallback &callback)
{
    orx::journal::action("openCloudFileSharelink", {{"fileId", fileId}, {"groupId", groupId}});
    const QString path = cloudFilePath(fileId);
    if (path.isEmpty()) {
        callback(false, {{"errorInfo", "no such cloud file"}});
        return;
    }
    const QUrl link = QUrl::fromLocalFile(path);
    showLink(link);
    callback(
        true,
        {{"fileId", fileId}, {"groupId", groupId}, {"link", link.toString(QUrl::FullyEncoded)}});
}

} // namespace

extern "C" Q_DECL_EXPORT void OpenCloudFileSharelink(const QString &fileId, const QString &groupId,
                                                     SharelinkCallback callback)
{
    // The store core is deleted, and the call with it, before the caller's library is unloaded.
    if (auto *core = applicationService<CoreLite>()) {
        QMetaObject::invokeMethod(
            core,
            [fileId, groupId, callback = std::move(callback)] { share(fileId, groupId, callback); },
            Qt::QueuedConnection);
    }
}
