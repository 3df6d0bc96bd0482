#pragma once

#include "downloadrecords.h"
#include "partialfile.h"
#include "runningmd5.h"

#include <QTimer>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kbexilresnetwork {

/// One download, from its first address to the whole file at its save path. It ends with exactly
/// one of succeeded() and failed(); destroying it earlier stops it and leaves no file.
class Transfer : public QObject
{
    Q_OBJECT

public:
    explicit Transfer(DownloadArgs args);
    ~Transfer() override;

    /// On the thread that the object lives in.
    void start();

signals:
    void progressed(int percent);
    /// With the file's MD5, in lower-case hexadecimal.
    void succeeded(const QString &md5);
    void failed(const kbexilresnetwork::DownloadFailInfo &info);

private:
    void tryNextUrl();
    void onHeaders(bool isRedirect);
    void onReadyRead();
    void onFinished();
    void onSilence();

    /// False when the attempt has failed.
    bool storeAvailableBytes();
    /// The MD5 of the stored bytes; empty when the attempt has failed.
    QString verify();
    void reportProgress();

    void failAttempt(DownloadError error, const QString &details);
    void endAttempt();

    QString currentUrl() const { return m_args.urls.value(m_urlIndex); }
    int httpStatus() const;

    DownloadArgs m_args;
    int m_urlIndex = -1;
    int m_percent = 0;
    bool m_retryable = false;
    /// The MD5 and size of a whole file that found another at its save path.
    std::pair<QString, qint64> m_unplaced;
    QTimer m_silenceTimer{this};
    QNetworkAccessManager *m_network = nullptr;

    // The attempt at the current address.
    QNetworkReply *m_reply = nullptr;
    bool m_isFollowingRedirect = false;
    std::optional<PartialFile> m_file;
    std::optional<RunningMd5> m_md5;
};

} // namespace kbexilresnetwork
