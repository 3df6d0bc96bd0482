/*
 * Works through a batch one item at a time: start() begins with item 0, and each success moves
 * downloadItem() to the next index. An entry in m_running marks a task as running and names its
 * current download. The end of the batch, a failed item or cancel() removes it.
 */
#include "batchdownload.h"

#include "mrvlite/net/kbexilresnetworksdk.h"

using kbexilresnetwork::DownloadFailInfo;
using kbexilresnetwork::DownloadSuccessInfo;

BatchDownload::BatchDownload()
    : m_sdk(KBexilResNetworkSDK::getInstance())
{}

BatchDownload::~BatchDownload()
{
    // keys() is a copy, so cancel() may change the map during the loop.
    for (const QString &taskId : m_running.keys())
        BatchDownload::cancel(taskId);
}

void BatchDownload::start(const BatchDownloadRequest &request)
{
    if (!m_running.contains(request.taskId))
        downloadItem(request, 0);
}

void BatchDownload::cancel(const QString &taskId)
{
    m_sdk->cancelDownload(m_running.take(taskId));
}

void BatchDownload::subscribeSuccess(QObject *receiver, const char *slot)
{
    connect(this, SIGNAL(succeeded(QString)), receiver, slot);
}

void BatchDownload::subscribeFailure(QObject *receiver, const char *slot)
{
    connect(this, SIGNAL(failed(QString, kbexilresnetwork::DownloadFailInfo)), receiver, slot);
}

void BatchDownload::subscribeProgress(QObject *receiver, const char *slot)
{
    connect(this, SIGNAL(progressed(QString, int)), receiver, slot);
}

void BatchDownload::downloadItem(const BatchDownloadRequest &request, int index)
{
    const QString &taskId = request.taskId;
    const int count = request.items.size();
    // An empty batch ends here too, so its success is reported before start() returns.
    if (index == count) {
        m_running.remove(taskId);
        emit succeeded(taskId);
        return;
    }

    const auto onSuccess = [this, request, index](const QString &, const DownloadSuccessInfo &) {
        downloadItem(request, index + 1);
    };
    const auto onProgress = [this, taskId, index, count](const QString &, int percent) {
        // Items weigh the same: the second of four at 50 percent gives (100 + 50) / 4 = 37.
        emit progressed(taskId, (index * 100 + percent) / count);
    };
    const auto onFail = [this, taskId](const QString &, const DownloadFailInfo &info) {
        m_running.remove(taskId);
        emit failed(taskId, info);
    };
    m_running.insert(taskId,
                     m_sdk->startDownload(request.items.at(index), onSuccess, onProgress, onFail));
}
