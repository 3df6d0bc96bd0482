#include "khalixbexilapi.h"

#include "cloud/kxcloudfileproxy.h"
#include "cloud/kxcloudfileproxyexlib.h"
#include "common/pageopening.h"
#include "common/replies.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixcloudfilesmgr.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixsubpage.h"
#include "mrvlite/ui/klitecontentdlg.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kfilefilter.h"
#include "mrvlite/util/kxloggerlite.h"

namespace {

using WidgetType = KHalixPage::WidgetType;

constexpr int kMaxCloudTemplates = 10;
/// The only link between a cloud-document page and its file.
constexpr char kFileIdProperty[] = "File_ID";
/// A document that has no id yet.
constexpr char kNoFileId[] = "-1";

/// Whether the user lets the page have a share link of a cloud file that it was not listed.
bool userAllowsSharing(const QString &fileId)
{
    const QPointer<KLiteContentDlg> dialog(
        new KLiteContentDlg(KHalixApplication::instance()->currentMainWindow()));
    dialog->setTitle(KHalixBexilAPI::tr("Share a cloud file"));
    dialog->setContent(KHalixBexilAPI::tr("The store asks for a link to your cloud file %1. "
                                          "Anyone who has the link can open the file.")
                           .arg(fileId));
    dialog->setButtonText(KLiteContentDlg::Button::Left, KHalixBexilAPI::tr("Share"));
    dialog->setButtonText(KLiteContentDlg::Button::Right, KHalixBexilAPI::tr("Cancel"));
    const bool allowed = dialog->exec() == KLiteContentDlg::LeftButtonClicked;
    delete dialog;
    return allowed;
}

void refuseShareLink(KxWebViewJSContext &context, const QString &reason)
{
    KHalixBexilAPI::setResult(
        context, QVariantMap{{"success", false}, {"info", QVariantMap{{"errorInfo", reason}}}});
    KxLoggerLite::writeInfo("KHalixBexilAPI", reason);
}

/// Empty for a suffix that no editor takes.
QString fileTypeCommand(const QString &suffix)
{
    using Kind = KFileFilter::Kind;
    constexpr std::pair<Kind, int> kFileTypes[] = {
        {Kind::Writer, 3}, {Kind::Spreadsheet, 4}, {Kind::Presentation, 5}, {Kind::Pdf, 17}};
    for (const auto &[kind, fileType] : kFileTypes) {
        if (KFileFilter::instance()->isSupportExt(kind, suffix))
            return QString("file_type:%1").arg(fileType);
    }
    return {};
}

KHalixPage *findCloudDocsPage(const KHalixCentralArea *area, const QString &fileId)
{
    if (fileId.isEmpty())
        return nullptr;
    for (int index = 0; index < area->pageCount(); ++index) {
        KHalixPage *page = area->pageAt(index);
        if (page->type() == WidgetType::CloudDocs && page->property(kFileIdProperty) == fileId)
            return page;
    }
    return nullptr;
}

void bringBack(KHalixMainWindow *window, KHalixPage *page)
{
    window->centralArea()->setCurrentPage(page);
    if (KHalixSubPage *subPage = page->initialSubPage())
        subPage->activate();
    window->showToFront();
}

void addCloudDocsPage(KHalixMainWindow *window, const QString &url, const QString &fileId,
                      const QString &suffix)
{
    KHalixPage *page = window->centralArea()->addPage(WidgetType::CloudDocs);
    if (!page)
        return;
    if (const QString command = fileTypeCommand(suffix); !command.isEmpty())
        page->notifyCommand(command);
    page->notifyCommand(url);
    showNewPage(window, page);
    if (fileId != kNoFileId)
        page->setProperty(kFileIdProperty, fileId);
}

} // namespace

void KHalixBexilAPI::getDownloadListFromCloud(KxWebViewJSContext &context)
{
    const QString callback = parseContextArgs(context).value("callback").toString();
    if (!m_cloudFiles)
        m_cloudFiles = new KxCloudFileProxy(this);
    // Most users have no such folder, so a failed listing is just an empty one.
    m_cloudFiles->listFolderFiles(
        {"我的资源", "模板"}, kMaxCloudTemplates,
        [self = QPointer(this), callback](bool /*ok*/, const QJsonArray &files) {
            if (!self)
                return;
            for (const QJsonValue &file : files)
                self->m_listedCloudFiles.insert(file["id"].toString());
            self->callbackToJS(callback,
                               JsonHelper::variantMapSerialize(okReply(files.toVariantList())));
        });
}

void KHalixBexilAPI::openCloudFile(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString fileId = args.value("fileId").toString();
    const QString fileName = args.value("fileName").toString();
    if (fileId.isEmpty() || fileName.isEmpty()) {
        setResult(context, errorMessageReply(fileId.isEmpty() ? "no fileId" : "no fileName"));
        return;
    }
    KHalixCloudFilesMgr *manager = KHalixApplication::instance()->cloudFilesMgr();
    if (!manager) {
        setResult(context, errorMessageReply("cloud server unknown err"));
        return;
    }
    manager->downloadAndOpen({{"fileid", fileId},
                              {"fileName", fileName},
                              {"from", "kbexilpage"},
                              {"csource", "kbexilpage"}});
}

void KHalixBexilAPI::openCloudFileShareLink(KxWebViewJSContext &context)
{
    if (!m_shareLinks)
        m_shareLinks = new KxCloudFileProxyExLib(this);
    const QVariantMap args = parseContextArgs(context);
    const QString fileId = args.value("fileId").toString();
    if (fileId.isEmpty()) {
        refuseShareLink(context, "fileId is Empty");
        return;
    }
    // The page may close while the dialog is open.
    const QPointer<KHalixBexilAPI> self(this);
    if (!m_listedCloudFiles.contains(fileId) && !userAllowsSharing(fileId)) {
        refuseShareLink(context, "user cancel");
        return;
    }
    if (!self)
        return;
    const auto reply = [self = QPointer(this), callback = context.getValue("callback").toString()](
                           bool success, const QVariantMap &info) {
        const QVariantMap result{{"success", success}, {"info", info}};
        if (self)
            self->callbackToJS(callback, JsonHelper::variantMapSerialize(okReply(result)));
    };
    if (!m_shareLinks->openCloudFileSharelink(fileId, args.value("groupId").toString(), reply))
        refuseShareLink(context, "call openCloudFileShareLink failed");
}

void KHalixBexilAPI::openByCloudDocsPage(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString url = args.value("url").toString();
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    if (url.isEmpty() || !window)
        return;
    const QString fileId = args.value("fileId").toString();
    if (KHalixPage *page = findCloudDocsPage(window->centralArea(), fileId))
        bringBack(window, page);
    else
        addCloudDocsPage(window, url, fileId, args.value("suffix").toString());
}
