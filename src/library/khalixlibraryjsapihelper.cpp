/*
 * Keeps the registry of library pages and passes download events between them. A page that reports
 * on a download names itself as the sender and is left out of the broadcast. Once the page that
 * started a watched task is gone, the connections made here take over and tell all the pages that
 * remain. Their handlers get a task id and look the task up, since the pages are told the resource
 * id instead.
 */
#include "khalixlibraryjsapihelper.h"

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

template<typename Function>
void KHalixLibraryJSAPIHelper::forEachReceiver(const Api *sender, Function notify) const
{
    for (int index = 0; index < count(); ++index) {
        // The cast gives null for an entry that is null or of another class, which is then
        // skipped. A null sender leaves no page out.
        if (auto *api = qobject_cast<Api *>(item(index)); api && api != sender)
            notify(*api);
    }
}

void KHalixLibraryJSAPIHelper::broadcastDownloadStart(const Api *sender,
                                                      const QVariantMap &data) const
{
    forEachReceiver(sender, [&](Api &api) { api.notifyDownloadStart(data); });
}

void KHalixLibraryJSAPIHelper::broadcastDownloadProgress(const Api *sender, const QString &id,
                                                         int percent) const
{
    forEachReceiver(sender, [&](Api &api) { api.notifyDownloadProgress(id, percent); });
}

void KHalixLibraryJSAPIHelper::broadcastDownloadComplete(const Api *sender, const QString &id,
                                                         const QString &savePath, ResourceType type,
                                                         bool showDownloadHistory) const
{
    forEachReceiver(sender, [&](Api &api) {
        api.notifyDownloadComplete(id, savePath, type, showDownloadHistory);
    });
}

void KHalixLibraryJSAPIHelper::broadcastDownloadFailed(const Api *sender, const QString &id,
                                                       const FailInfo &info) const
{
    forEachReceiver(sender, [&](Api &api) { api.notifyDownloadFailed(id, info); });
}

void KHalixLibraryJSAPIHelper::broadcastDownloadCanceled(const Api *sender, const QString &id) const
{
    forEachReceiver(sender, [&](Api &api) { api.notifyDownloadCanceled(id); });
}

// To be called once for each task: a second call would add a second set of connections, and events
// passed on from here would arrive twice.
void KHalixLibraryJSAPIHelper::watchTask(const KDownloadInfo *task, const Api *starter)
{
    // So that each page hears each event once.
    const QPointer<const Api> page(starter);
    // The guard is tested when the signal arrives, not when it is connected. While the starter
    // lives this stays silent; with a null starter it passes on events from the beginning.
    connect(task, &KDownloadInfo::onProgress, this, [this, page](const QString &id, int percent) {
        if (!page)
            onTaskProgress(id, percent);
    });
    connect(task, &KDownloadInfo::onSuccess, this,
            [this, page](const QString &id, const QString &path) {
                if (!page)
                    onTaskSucceeded(id, path);
            });
    connect(task, &KDownloadInfo::onError, this,
            [this, page](const QString &id, const FailInfo &info) {
                if (!page)
                    onTaskFailed(id, info);
            });
}

void KHalixLibraryJSAPIHelper::onTaskProgress(const QString &taskId, int percent)
{
    // A task that is no longer listed has no resource id to report, so its late events are
    // dropped.
    if (const KDownloadInfo *task = findTask(taskId))
        broadcastDownloadProgress(nullptr, task->resourceId(), percent);
}

void KHalixLibraryJSAPIHelper::onTaskSucceeded(const QString &taskId, const QString &path)
{
    const KDownloadInfo *task = findTask(taskId);
    if (!task)
        return;
    // Recorded before the broadcast, so that a page that reads the history on hearing of the
    // completion can find the entry.
    addDownloadHistoryRecord(*task, historyLocation());
    broadcastDownloadComplete(nullptr, task->resourceId(), path, task->type(),
                              task->options().showDownloadHistory);
}

void KHalixLibraryJSAPIHelper::onTaskFailed(const QString &taskId, const FailInfo &info)
{
    if (const KDownloadInfo *task = findTask(taskId))
        broadcastDownloadFailed(nullptr, task->resourceId(), info);
}
