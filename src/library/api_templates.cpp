#include "khalixbexillibrarypagejsapi.h"

#include "common/pagefolders.h"
#include "khalixlibraryjsapihelper.h"
#include "storeapi/downloadrequest.h"
#include "storeapi/folders.h"
#include "storeapi/md5verifiers.h"
#include "storeapi/pagesettings.h"

namespace {

using pagefolders::kLibraryFolderPrefix;

TemplateRequest readLibraryRequest(const QVariantMap &args)
{
    TemplateRequest request = readTemplateRequest(args, "khalixbexillibrary");
    request.options.forceOpen = args.value("forceOpen", true).toBool();
    request.options.showDownloadHistory = args.value("showDownloadHistory", true).toBool();

    request.args.savePath = args.value("saveFilePath").toString();
    return request;
}

/// A failure for the page, since the library's downloads answer only by their events. An empty
/// path stands for the template's own name or folder.
kbexilresnetwork::DownloadFailInfo refusedSavePath(const QString &path)
{
    return KBexilDownloader::refusal(path.isEmpty() ? QString()
                                                    : "saveFilePath is not allowed: " + path);
}

/// As the store's, but an empty folder stands for the default.
FolderChange changeLibraryFolder(const QVariantMap &args)
{
    if (args.isEmpty())
        return FolderChange::NoArguments;
    const QString folder = args.value("path").toString();
    if (!folder.isEmpty())
        return TemplateDownDir::change(folder, kLibraryFolderPrefix);
    return TemplateDownDir::setPath({}, kLibraryFolderPrefix) ? FolderChange::Stored
                                                              : FolderChange::NotWritable;
}

} // namespace

void KHalixBexilLibraryPageJSAPI::downloadTemplate(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    const TemplateRequest request = readLibraryRequest(args);
    if (!request.hasAddressAndFileName())
        return setResult(context, taskIdAnswer({}));
    const QString &wanted = request.args.savePath;
    const QString path = wanted.isEmpty()
                             ? TemplateDownDir::savePath(kLibraryFolderPrefix, request.decodedUrl(),
                                                         request.fileName)
                             : pagefolders::writableFile(wanted, pagefolders::FileKind::Template);
    if (path.isEmpty()) {
        notifyDownloadFailed(request.args.resourceId, refusedSavePath(wanted));
        return setResult(context, taskIdAnswer({}));
    }

    // A file at the path is taken, replaced or passed by as every download's is.
    DownloadTaskList &sharedTasks = KHalixLibraryJSAPIHelper::instance().tasks();
    KDownloadInfo *earlierTask =
        sharedTasks.findByResource(ResourceType::Template, request.args.resourceId);
    // A file whose MD5 is to be checked goes to a new task, which checks it off this thread and
    // takes it, or fetches it again.
    if (earlierTask
        && inspectExistingFile(path, request.args.fileSize, request.args.md5)
               == ExistingFile::Fits) {
        announceStart(args);
        openReusedFile(path, request.options,
                       [this, request, path] { announceReuse(request, path); });
        return setResult(context, taskIdAnswer({}));
    }

    sharedTasks.cancelAndRemove(earlierTask);
    const QString taskId = startTemplateDownload(request, path);
    if (!taskId.isEmpty())
        announceStart(args);
    setResult(context, taskIdAnswer(taskId));
}

QString KHalixBexilLibraryPageJSAPI::startTemplateDownload(const TemplateRequest &request,
                                                           const QString &path)
{
    // The task is the window's, so that it goes on when this page closes.
    QObject *window = getParentWidget();
    auto *task =
        new KDownloadInfo(window ? window : this, path, ResourceType::Template, request.args);
    task->setCustomPropsInfo(request.options);
    adoptTask(task);
    connect(task, &KDownloadInfo::onError, this,
            &KHalixBexilLibraryPageJSAPI::onTemplateDownloadError);
    KHalixLibraryJSAPIHelper::instance().watchTask(task, this);
    return task->download(request.args.urls, path, kbexilresnetwork::DownloadMode::Verified);
}

void KHalixBexilLibraryPageJSAPI::announceStart(const QVariantMap &args)
{
    notifyDownloadStart(args);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadStart(this, args);
}

void KHalixBexilLibraryPageJSAPI::announceReuse(const TemplateRequest &request, const QString &path)
{
    const QString &id = request.args.resourceId;
    pushOwnCompletion(id, {{"savePath", path}});
    const KHalixLibraryJSAPIHelper &registry = KHalixLibraryJSAPIHelper::instance();
    registry.broadcastDownloadProgress(this, id, KDownloadInfo::kFinishedPercent);
    registry.broadcastDownloadComplete(this, id, path, ResourceType::Template,
                                       request.options.showDownloadHistory);
}

void KHalixBexilLibraryPageJSAPI::completeTemplate(KDownloadInfo *task, const QString &path)
{
    addDownloadHistoryRecord(*task, historyLocation());
    QVariantMap details{{"savePath", path}};
    if (const QFileInfo file(path); file.exists())
        details.insert("fileSize", file.size());
    // Announced once the document is ready to open, and not at all when the task is cancelled
    // before that.
    setupDocumentWebContext(task, path, [this, task = QPointer(task), path, details] {
        if (task)
            announceCompletion(*task, path, details);
    });
}

void KHalixBexilLibraryPageJSAPI::onTemplateDownloadError(
    const QString &taskId, const kbexilresnetwork::DownloadFailInfo &info)
{
    KDownloadInfo *task = findDownloadTask(taskId);
    if (!task)
        return;
    const QString id = task->resourceId();
    task->setStatus(TaskStatus::Failed, info.errorMsg);
    notifyDownloadFailed(id, info);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadFailed(this, id, info);
}

void KHalixBexilLibraryPageJSAPI::getTemplateDownDir(KxWebViewJSContext &context)
{
    const bool wantsStoreFolder = parseContextArgs(context).value("notNeedPrefix").toBool();
    const QString folder = TemplateDownDir::path(wantsStoreFolder ? pagefolders::kStoreFolderPrefix
                                                                  : kLibraryFolderPrefix);
    setResult(context, {{"path", withDoubledBackslashes(folder)},
                        {"size", QString::number(getDiskFreeSpace(folder))}});
}

void KHalixBexilLibraryPageJSAPI::setTemplateDownDir(KxWebViewJSContext &context)
{
    setResult(context, int(changeLibraryFolder(parseContextArgs(context))));
}
