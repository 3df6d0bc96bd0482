#pragma once

#include "mrvlite/bridge/kxcommonjsapihelper.h"
#include "storeapi/downloadhistory.h"
#include "storeapi/downloadtasklist.h"

class KHalixBexilLibraryPageJSAPI;

/// The live JS interfaces of the library, and the downloads that they share. Through it every
/// library page hears of every page's downloads.
class KHalixLibraryJSAPIHelper : public QObject, public mrvlite::KxCommonJsApiHelper
{
public:
    using Api = KHalixBexilLibraryPageJSAPI;
    using FailInfo = kbexilresnetwork::DownloadFailInfo;

    static KHalixLibraryJSAPIHelper &instance();
    static HistoryLocation historyLocation();

    /// The template and font tasks of all library pages.
    DownloadTaskList &tasks() { return m_tasks; }
    void addTask(KDownloadInfo *task) { m_tasks.append(task); }
    KDownloadInfo *findTask(const QString &taskId) const { return m_tasks.findByTaskId(taskId); }

    /// Once the page that started the task is gone, every library page hears of the task from
    /// here, and its success enters the history. Until then that page tells them, and records it.
    void watchTask(const KDownloadInfo *task, const Api *starter);

    // Each of these reaches every library page but the sender's.
    void broadcastDownloadStart(const Api *sender, const QVariantMap &data) const;
    void broadcastDownloadProgress(const Api *sender, const QString &id, int percent) const;
    void broadcastDownloadComplete(const Api *sender, const QString &id, const QString &savePath,
                                   ResourceType type, bool showDownloadHistory) const;
    void broadcastDownloadFailed(const Api *sender, const QString &id, const FailInfo &info) const;
    void broadcastDownloadCanceled(const Api *sender, const QString &id) const;

private:
    KHalixLibraryJSAPIHelper() = default;

    template<typename Function>
    void forEachReceiver(const Api *sender, Function notify) const;

    void onTaskProgress(const QString &taskId, int percent);
    void onTaskSucceeded(const QString &taskId, const QString &path);
    void onTaskFailed(const QString &taskId, const FailInfo &info);

    DownloadTaskList m_tasks;
};
