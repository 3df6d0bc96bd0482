#pragma once

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

/// Follows one reply until it ends, fails or times out. Destroying it aborts and frees the reply.
/// A body larger than kLargestBody, as it arrives or inflated, or one that does not inflate
/// whole, is a failure of the request, with the code QNetworkReply::UnknownContentError unless
/// the reply had failed already.
class KBexilCommonHttpAccess : public QObject
{
    Q_OBJECT

public:
    /// What a request must name as its Accept-Encoding. Qt then leaves the body alone, and this
    /// class inflates it.
    static constexpr char kEncodings[] = "gzip, deflate";

    KBexilCommonHttpAccess(QNetworkReply *reply, QString callback, QString type, int timeoutMs,
                           QObject *parent);
    ~KBexilCommonHttpAccess() override;

    QString callback() const { return m_callback; }
    QString type() const { return m_type; }
    QByteArray body() const { return m_body; }
    bool timedOut() const { return m_timedOut; }
    bool hasError() const { return m_hasError; }
    QNetworkReply::NetworkError errorCode() const { return m_errorCode; }
    /// In milliseconds since the epoch.
    qint64 startMs() const { return m_startMs; }
    qint64 endMs() const { return m_startMs + m_elapsedMs; }

signals:
    /// Emitted exactly once.
    void done(KBexilCommonHttpAccess *access);

private slots:
    void onDone();
    void onError(QNetworkReply::NetworkError code);
    void onTimeout();
    void onProgress(qint64 received, qint64 total);

private:
    void refuseBody();
    void finish();

    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QNetworkReply> m_reply;
    const QString m_callback;
    const QString m_type;
    QByteArray m_body;
    bool m_timedOut = false;
    bool m_hasError = false;
    QNetworkReply::NetworkError m_errorCode = QNetworkReply::NoError;
    const qint64 m_startMs;
    qint64 m_elapsedMs = 0;
};

/// Picks the event lines out of a reply whose readyRead() is connected to onSSEEvent().
class KHttpAccessSSEventsAccess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// What follows "data:" in each whole line that has arrived.
    void ssEvent(const QStringList &events);

public slots:
    void onSSEEvent();
};
