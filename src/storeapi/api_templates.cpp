#include "khalixbexilapi.h"

#include "common/kbexilutils.h"
#include "common/pagefolders.h"
#include "common/pageutils.h"
#include "common/replies.h"
#include "downloadrequest.h"
#include "md5verifiers.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"
#include "pagesettings.h"
#include "savepaths.h"
#include "templateediting.h"

#include <QFileInfo>

#include <optional>

namespace {

constexpr char kEditedCopiesFolder[] = "kbexilpage";

/// Whether a task's file still serves the request; nothing when only its MD5 can tell.
std::optional<bool> judgeWithoutHashing(const QString &path, const TemplateRequest &request)
{
    const auto verdict = [](bool isValid, const QString &text) {
        const QString tag = "KHalixBexilAPI::checkTaskFileIsValid";
        KxLoggerLite::writeInfo(tag, tag + ' ' + text);
        return isValid;
    };
    const QString subject = "filePath:" + path + " resId:" + request.args.resourceId;

    // A template with custom properties is checked too: its copy is made from this file.
    switch (inspectExistingFile(path, request.args.fileSize, request.args.md5)) {
    case ExistingFile::Missing:
        return verdict(false, subject + " file does not exist");
    case ExistingFile::NotTheAddOns:
        return verdict(false, subject + " file was changed since it was downloaded");
    case ExistingFile::WrongSize:
        return verdict(false, subject + " file size does not match target size");
    case ExistingFile::NeedsMd5:
        return std::nullopt;
    case ExistingFile::Fits:
        break;
    }
    return verdict(true, subject + " md5 checksum switch off or target md5 not provided");
}

} // namespace

void KHalixBexilAPI::downloadTemplate(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    TemplateRequest request = readTemplateRequest(args, kStoreModuleName);
    request.options.autoOpen = args.value("autoOpen", true).toBool();
    request.options.forceOpen = args.value("forceOpen").toBool();

    checkTemplateDownload(
        request, [this, callback = context.getValue("callback").toString()](const QString &taskId) {
            callbackToJS(callback, JsonHelper::variantMapSerialize(okReply(taskIdAnswer(taskId))));
        });
}

void KHalixBexilAPI::checkTemplateDownload(const TemplateRequest &request,
                                           const TaskIdFunction &pageAnswer)
{
    if (!request.hasAddressAndFileName())
        return pageAnswer({});
    const int serial = m_pendingTemplates.add(request, pageAnswer);
    if (serial == 0)
        return;
    const QPointer<KDownloadInfo> task =
        m_tasks.findByResource(ResourceType::Template, request.args.resourceId);
    if (!task)
        return startTemplateSavePathVerify(request, serial);

    // The download itself, and not the edited copy that may have become the task's file.
    const QString path = task->downloadPath();
    checkTaskFileIsValid(path, request, [this, task, path, request, serial](bool isValid) {
        m_pendingTemplates.actInTurn(serial, [this, task, path, request, serial, isValid] {
            if (isValid) {
                // The edit follows the live task, so that a cancel of the resource reaches it too.
                prepareAndOpenTemplate(path, request.options,
                                       task && !task->isCancelled() ? task.data() : nullptr);
                m_pendingTemplates.answer(serial, {});
            } else {
                m_tasks.cancelAndRemove(task);
                startTemplateSavePathVerify(request, serial);
            }
        });
    });
}

void KHalixBexilAPI::checkTaskFileIsValid(const QString &path, const TemplateRequest &request,
                                          const std::function<void(bool)> &then)
{
    if (const std::optional<bool> isValid = judgeWithoutHashing(path, request))
        return then(*isValid);
    verifyFileMd5(path, request.args.md5, this, then);
}

void KHalixBexilAPI::startTemplateSavePathVerify(const TemplateRequest &request, int serial)
{
    authorizedTemplateFolder();
    const QString path = TemplateDownDir::savePath(pagefolders::kStoreFolderPrefix,
                                                   request.decodedUrl(), request.fileName);
    const auto start = [this, request, serial](const QString &chosen) {
        m_pendingTemplates.actInTurn(serial, [this, request, serial, chosen] {
            m_pendingTemplates.answer(serial, startTemplateTask(request, chosen));
        });
    };
    // A refused path makes a task that fails at once, as a download that cannot be written does.
    if (path.isEmpty())
        return start(path);
    auto *verifier = new KTemplateSavePathMd5Verifier(path, request);
    connect(verifier, &KTemplateSavePathMd5Verifier::sigVerified, this, start,
            Qt::QueuedConnection);
    mrvlite::KThreadPool::globalInstance()->start(verifier);
}

QString KHalixBexilAPI::startTemplateTask(const TemplateRequest &request, const QString &savePath)
{
    // A request for the same resource may have got here while this one's path was being chosen.
    m_tasks.cancelAndRemove(
        m_tasks.findByResource(ResourceType::Template, request.args.resourceId));

    auto *task =
        new KDownloadInfo(getParentWidget(), savePath, ResourceType::Template, request.args);
    task->setCustomPropsInfo(request.options);
    addDownloadHistoryRecord(*task, m_history);
    return startTask(task, request.args.urls, kbexilresnetwork::DownloadMode::Verified);
}

void KHalixBexilAPI::prepareAndOpenTemplate(const QString &path, const TemplateOpenOptions &options,
                                            KDownloadInfo *task)
{
    const auto open = [this, options](const QString &readyPath) {
        if (options.autoOpen)
            openDownloadedFile(readyPath, true, options.forceOpen);
    };
    if (options.customProps.isEmpty())
        return open(path);

    const TemplateEdit edit{path, kEditedCopiesFolder, valuesAsText(options.customProps)};
    if (task)
        editAndFinishTask(task, edit, this, open);
    else
        editTemplate(edit, this, open);
}

QString KHalixBexilAPI::templateFolder()
{
    return QDir(TemplateDownDir::path({})).absolutePath();
}

QString KHalixBexilAPI::authorizedTemplateFolder()
{
    const QString folder = templateFolder();
    KBexilUtils::authorizePath(folder);
    return folder;
}
