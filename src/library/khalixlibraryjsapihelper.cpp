#include "khalixlibraryjsapihelper.h"

#include "downloadevents.h"
#include "khalixbexillibrarypagejsapi.h"

KHalixLibraryJSAPIHelper &KHalixLibraryJSAPIHelper::instance()
{
    static KHalixLibraryJSAPIHelper instance;
    return instance;
}

HistoryLocation KHalixLibraryJSAPIHelper::historyLocation()
{
    return {"halixbexillibrary", "bexillibarry", true};
}

void KHalixLibraryJSAPIHelper::broadcast(const Api *sender, const QString &event,
                                         const QVariantMap &data) const
{
    for (int index = 0; index < count(); ++index) {
        if (auto *api = qobject_cast<Api *>(item(index)); api && api != sender)
            api->pushDownloadEvent(event, data);
    }
}

void KHalixLibraryJSAPIHelper::broadcastDownloadStart(const Api *sender,
                                                      const QVariantMap &data) const
{
    broadcast(sender, downloadevents::kStart, data);
}

void KHalixLibraryJSAPIHelper::broadcastDownloadProgress(const Api *sender, const QString &id,
                                                         int percent) const
{
    broadcast(sender, downloadevents::kProgress, downloadevents::progress(id, percent));
}

void KHalixLibraryJSAPIHelper::broadcastDownloadComplete(const Api *sender, const QString &id,
                                                         const QString &savePath, ResourceType type,
                                                         bool showDownloadHistory) const
{
    broadcast(sender, downloadevents::kComplete,
              {{"id", id},
               {"savePath", savePath},
               {"downLoadType", int(type)},
               {"showDownloadHistory", showDownloadHistory}});
}

void KHalixLibraryJSAPIHelper::broadcastDownloadFailed(const Api *sender, const QString &id,
                                                       const FailInfo &info) const
{
    broadcast(sender, downloadevents::kFailed, downloadevents::failureWithUrl(id, info));
}

void KHalixLibraryJSAPIHelper::broadcastDownloadCanceled(const Api *sender, const QString &id) const
{
    broadcast(sender, downloadevents::kCanceled, {{"id", id}});
}

void KHalixLibraryJSAPIHelper::watchTask(const KDownloadInfo *task)
{
    connect(task, &KDownloadInfo::onProgress, this, &KHalixLibraryJSAPIHelper::onTaskProgress);
    connect(task, &KDownloadInfo::onSuccess, this, &KHalixLibraryJSAPIHelper::onTaskSucceeded);
    connect(task, &KDownloadInfo::onError, this, &KHalixLibraryJSAPIHelper::onTaskFailed);
}

void KHalixLibraryJSAPIHelper::onTaskProgress(const QString &taskId, int percent)
{
    if (const KDownloadInfo *task = m_tasks.findByTaskId(taskId))
        broadcastDownloadProgress(nullptr, task->resourceId(), percent);
}

void KHalixLibraryJSAPIHelper::onTaskSucceeded(const QString &taskId, const QString &path)
{
    const KDownloadInfo *task = m_tasks.findByTaskId(taskId);
    if (!task)
        return;
    addDownloadHistoryRecord(*task, historyLocation());
    broadcastDownloadComplete(nullptr, task->resourceId(), path, task->type(),
                              task->options().showDownloadHistory);
}

void KHalixLibraryJSAPIHelper::onTaskFailed(const QString &taskId, const FailInfo &info)
{
    if (const KDownloadInfo *task = m_tasks.findByTaskId(taskId))
        broadcastDownloadFailed(nullptr, task->resourceId(), info);
}
