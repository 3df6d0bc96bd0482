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
    /// for the finished download once it has passed the checks that the request allows (see
    /// inspectExistingFile; the MD5 counts in the Verified mode only), and is fetched again when
    /// it fails them. The request's `checkFlag` with an MD5 and a size fetches it again in any
    /// case. A file fetched again replaces only the add-on's own unchanged file
    /// (writtenfiles::replaceableTarget); else it goes to the next numbered path, whose file is
    /// checked in its turn, and that path is the one that the signals and downloadPath() give. No
    /// signal is emitted before this returns. An empty `savePath` stands for a path that was
    /// refused: the task fails with WriteFailure, and nothing is written. An empty `fileName`
    /// keeps the request's.
    QString download(const QStringList &urls, const QString &savePath,
                     kbexilresnetwork::DownloadMode mode, const QString &fileName = {});
    /// What a request whose path was refused fails with: WriteFailure, for the reason given, or
    /// else for the name or folder that the pages' rule refused.
    static kbexilresnetwork::DownloadFailInfo refusal(const QString &reason = {});
    /// Emits nothing, then or later.
    virtual bool cancel();
    bool isCancelled() const { return m_isCancelled; }

    /// What the signals carry; no other task has it. It stays the same when a file at the save path
    /// fails its MD5 and a transfer starts after all.
    QString taskId() const { return m_taskId; }
    const kbexilresnetwork::DownloadArgs &args() const { return m_args; }
    /// Where the downloaded file is or is to be: the path that download() was asked for, or the
    /// numbered one beside it.
    QString downloadPath() const { return m_args.savePath; }
    /// Whether the file goes elsewhere than download() was asked, since a file of the user's lies
    /// there.
    bool isRenumbered() const { return m_args.savePath != m_requestedPath; }

signals:
    void onSuccess(const QString &taskId, const QString &savePath);
    void onError(const QString &taskId, const kbexilresnetwork::DownloadFailInfo &info);
    void onProgress(const QString &taskId, int percent);

private:
    /// The id of the file at the save path; a transfer may still follow.
    QString takeExistingFile();
    void startTransfer();
    void onAlreadyDownload();
    void refuse();

    kbexilresnetwork::DownloadArgs m_args;
    QString m_taskId;
    /// The path that download() was asked for, before any numbering.
    QString m_requestedPath;
    /// The host's id of the transfer; empty while there is none.
    QString m_transferId;
    bool m_isCancelled = false;
};
