#include "khalixbexillibrarypagejsapi.h"

#include "khalixlibraryjsapihelper.h"

using Api = KHalixBexilLibraryPageJSAPI;

void KHalixBexilLibraryPageJSAPI::adoptTask(KDownloadInfo *task)
{
    connect(task, &KDownloadInfo::onProgress, this, &Api::onDownloadProgress);
    connect(task, &KDownloadInfo::onSuccess, this, &Api::onDownloadSuccess);
    KHalixLibraryJSAPIHelper::instance().addTask(task);
    tasks().append(task);
}

void KHalixBexilLibraryPageJSAPI::cancelDownload(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString id = args.value("id").toString();
    KDownloadInfo *task = args.isEmpty() ? nullptr : tasks().findNewestByResource(id);
    if (!task)
        return;
    tasks().cancelAndRemove(task);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadCanceled(this, id);
}

void KHalixBexilLibraryPageJSAPI::onDownloadProgress(const QString &taskId, int percent)
{
    KDownloadInfo *task = findDownloadTask(taskId);
    if (!task)
        return;
    task->setPercent(percent);
    pushOwnProgress(*task, percent);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadProgress(this, task->resourceId(),
                                                                   percent);
}

void KHalixBexilLibraryPageJSAPI::onDownloadSuccess(const QString &taskId, const QString &path)
{
    KDownloadInfo *task = findDownloadTask(taskId);
    if (task && task->type() == ResourceType::Template)
        completeTemplate(task, path);
    else if (task && task->type() == ResourceType::Font)
        completeFont(*task);
}

void KHalixBexilLibraryPageJSAPI::announceCompletion(const KDownloadInfo &task, const QString &path,
                                                     QVariantMap details)
{
    const bool isShown = task.options().showDownloadHistory;
    details.insert({{"downLoadType", int(task.type())}, {"showDownloadHistory", isShown}});
    pushOwnCompletion(task.resourceId(), details);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadComplete(this, task.resourceId(), path,
                                                                   task.type(), isShown);
}
