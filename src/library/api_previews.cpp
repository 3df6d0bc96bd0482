#include "khalixbexillibrarypagejsapi.h"

#include "common/pageopening.h"
#include "common/replies.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "libraryparams.h"
#include "mrvlite/net/kbexilresnetworksdk.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/ksafe.h"
#include "storeapi/pagesettings.h"
#include "tolmar/files.h"

#include <QUrl>

namespace {

/// "TEMPLATES/report/FILE" for an address that ends in "/report.pdf". Creates the folder.
QString previewFilePath(const QString &url, const QString &fileName)
{
    QDir folder = TemplateDownDir::defaultDir();
    const QString baseName = QUrl(url).fileName(QUrl::FullyDecoded).section('.', 0, 0);
    if (tolmar::isSinglePathElement(baseName) && folder.mkpath(baseName))
        folder.cd(baseName);
    return folder.path() + '/' + fileName;
}

} // namespace

void KHalixBexilLibraryPageJSAPI::openPreviewPage(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString url = args.value("url").toString();
    if (url.isEmpty())
        return setResult(context, errorReply("url empty"));
    if (context.getValue("callback").toString().isEmpty())
        return setResult(context, errorReply("callback empty"));
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    if (!window)
        return;

    const KHalixPage *page = addCurrentPage(window, KHalixPage::WidgetType::Library,
                                            previewPageCommand(url, args.value("info").toMap()));
    if (!page)
        return setResult(context, errorReply("addPage failed"));
    placeTabAfterCurrent(page);
    setResult(context, okReply("success"));
}

void KHalixBexilLibraryPageJSAPI::placeTabAfterCurrent(const KHalixPage *page,
                                                       const QString &tabText)
{
    if (page)
        return moveTabBehind(tabOfPage(page), this);
    const KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    const KHalixTab *tab = window ? window->tabBar()->currentTab() : nullptr;
    if (tab && tab->text() == tabText)
        moveTabBehind(tab, this);
}

void KHalixBexilLibraryPageJSAPI::downloadPreviewFile(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString url = args.value("url").toString();
    const QString fileName = args.value("fileName").toString();
    if (url.isEmpty())
        return setResult(context, errorReply("empty url"));
    // No name that a page has written begins with a point.
    if (!tolmar::isSinglePathElement(fileName) || fileName.startsWith('.'))
        return setResult(context, errorReply("fileName empty"));
    if (context.getValue("callback").toString().isEmpty())
        return setResult(context, errorReply("callback empty"));

    const bool openFile = args.value("openFile", true).toBool();
    kbexilresnetwork::DownloadArgs request;
    request.urls = QStringList{url};
    request.savePath = previewFilePath(url, fileName);
    if (QFileInfo(request.savePath).isFile() && getParentWidget()) {
        callbackToJS("downloadProgress", JsonHelper::variantMapSerialize(okReply(1)));
        onPreviewFileDownloaded(request.savePath, openFile);
    } else if (KBexilResNetworkSDK *sdk = KBexilResNetworkSDK::getInstance()) {
        const auto onSuccess = [self = QPointer(this), openFile](const QString &,
                                                                 const auto &file) {
            if (self)
                self->onPreviewFileDownloaded(file.savePath, openFile);
        };
        // The page hears of neither the progress nor the failure of a preview.
        sdk->startDownload(request, onSuccess, {}, [](const QString &, const auto &) {});
    }
}

void KHalixBexilLibraryPageJSAPI::onPreviewFileDownloaded(const QString &path, bool openFile)
{
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    if (!window)
        return;
    if (openFile && orx::ksafe::mayOpen(path))
        window->notifyOpenFiles({path});
    callbackToJS("downloadSuccess", {});
}
