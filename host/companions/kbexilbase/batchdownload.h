#pragma once

#include "interfaces.h"

#include <QObject>

class KBexilResNetworkSDK;

/// Downloads the items of each batch one after the other through the download SDK.
class BatchDownload : public QObject, public IBexilBatchDownload
{
    Q_OBJECT

public:
    BatchDownload();
    ~BatchDownload() override;

    void start(const BatchDownloadRequest &request) override;
    void cancel(const QString &taskId) override;

    void subscribeSuccess(QObject *receiver, const char *slot) override;
    void subscribeFailure(QObject *receiver, const char *slot) override;
    void subscribeProgress(QObject *receiver, const char *slot) override;

signals:
    void succeeded(const QString &taskId);
    void failed(const QString &taskId, const kbexilresnetwork::DownloadFailInfo &info);
    void progressed(const QString &taskId, int percent);

private:
    void downloadItem(const BatchDownloadRequest &request, int index);

    KBexilResNetworkSDK *m_sdk; ///< the older service, so it dies later
    /// The SDK's id of the running item, by task id.
    QHash<QString, QString> m_running;
};
