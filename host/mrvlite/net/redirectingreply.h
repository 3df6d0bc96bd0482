#pragma once

#include <QNetworkReply>

#include <functional>
#include <memory>

namespace mrvlite {

/// A reply that follows redirects with a request of its own for each address, because Qt repeats
/// the first request's credentials wherever a redirect leads. It shows the last answer only, with
/// its progress.
class RedirectingReply : public QNetworkReply
{
public:
    /// Sends one request without following a redirect. The caller owns the reply. Null when the
    /// address may not be reached: the reply then fails with ContentAccessDenied, and nothing is
    /// sent.
    using Sender = std::function<QNetworkReply *(QNetworkAccessManager::Operation,
                                                 const QNetworkRequest &, const QByteArray &body)>;

    RedirectingReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                     QByteArray body, Sender sender, QObject *parent);
    ~RedirectingReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    /// Also of each request that it sends, which then reads no further ahead of its reader.
    void setReadBufferSize(qint64 size) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void start(const QNetworkRequest &request);
    void onHeaders();
    void follow(const QUrl &target, int status);
    void fail(NetworkError code, const QString &text);
    void finish(NetworkError code, const QString &text);
    void dropCurrent();

    const Sender m_send;
    QByteArray m_body;
    /// Not a child: a dying manager deletes every reply below it, and would delete this one twice.
    std::unique_ptr<QNetworkReply> m_current;
    int m_redirects = 0;
};

} // namespace mrvlite
