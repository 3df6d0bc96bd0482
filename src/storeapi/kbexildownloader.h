#pragma once

#include "mrvlite/net/downloadrecords.h"

#include <QObject>

/// One request to the host's download SDK, with its callbacks as signals. Destroying it does not
/// stop the transfer.
class KBexilDownloader : public QObject
{
    Q_OBJECT

public:
    /// Completes the request with the add-on's name, its version and the default timeout.
    KBexilDownloader(kbexilresnetwork::DownloadArgs args, QObject *parent);

    /// The task id; empty when nothing could be started. A file that lies at `savePath` is taken
    /// for the finished download, unless the request's `checkFlag` says otherwise. No signal is
    /// emitted before this returns.
    QString download(const QStringList &urls, const QString &savePath,
                     kbexilresnetwork::DownloadMode mode, const QString &fileName = {});
    /// Emits nothing.
    bool cancel();

    QString taskId() const { return m_taskId; }
    const kbexilresnetwork::DownloadArgs &args() const { return m_args; }

signals:
    void onSuccess(const QString &taskId, const QString &savePath);
    void onError(const QString &taskId, const kbexilresnetwork::DownloadFailInfo &info);
    void onProgress(const QString &taskId, int percent);

private:
    QString startDownload();
    void onAlreadyDownload() { emit onSuccess(m_taskId, m_args.savePath); }

    kbexilresnetwork::DownloadArgs m_args;
    QString m_taskId;
};
