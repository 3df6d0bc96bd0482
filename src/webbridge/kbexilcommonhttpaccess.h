#pragma once

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <functional>

/// What a page's request ended with.
struct HttpOutcome
{
    /// Inflated, once HttpAnswers has taken it.
    QByteArray body;
    QByteArray encoding;
    bool timedOut = false;
    bool hasError = false;
    QNetworkReply::NetworkError errorCode = QNetworkReply::NoError;
    QString errorText;
    /// In milliseconds since the epoch.
    qint64 startMs = 0;
    qint64 endMs = 0;

    /// A body too large or damaged: a failure of the request, with the code
    /// QNetworkReply::UnknownContentError unless it had failed already, and no body.
    void refuseBody();
};

/// The text that a page function receives, and whether it is passed as a value.
struct HttpAnswer
{
    QString text;
    bool raw = false;
};

/// Follows one reply until it ends, fails or times out. Destroying it aborts and frees the reply.
/// It reads the body as it arrives, a piece of at most mrvlite::kPagePieceSize at a time: one larger
/// than kLargestBody, as it arrives or inflated, or one that does not inflate whole, is a failure of
/// the request (HttpOutcome::refuseBody). A body cut short keeps what arrived.
class KBexilCommonHttpAccess : public QObject
{
    Q_OBJECT

public:
    /// What a request must name as its Accept-Encoding. Qt then leaves the body alone, and this
    /// class inflates it within the limit.
    static constexpr char kEncodings[] = "gzip, deflate";
    /// For a request whose page names no timeout.
    static constexpr int kDefaultTimeoutMs = 60000;

    /// Writes a page's answer on a worker thread; it must not touch any object.
    using Writer = std::function<HttpAnswer(const HttpOutcome &)>;
    using Delivery = std::function<void(const HttpAnswer &)>;

    KBexilCommonHttpAccess(QNetworkReply *reply, QString callback, QString type, int timeoutMs,
                           QObject *parent);
    ~KBexilCommonHttpAccess() override;

    QString callback() const { return m_callback; }
    QString type() const { return m_type; }
    const HttpOutcome &outcome() const { return m_outcome; }

    /// On the thread pool: inflates the body, writes the answer, and writes it again for a refused
    /// body when its text is longer than kLargestBody, which is what the page receives. Then
    /// delivers it on this thread, unless `context` is gone by then.
    void answerLater(const Writer &write, QObject *context, const Delivery &deliver) const;

signals:
    /// Emitted exactly once.
    void done(KBexilCommonHttpAccess *access);

private slots:
    void onDone();
    void onError(QNetworkReply::NetworkError code);
    void onTimeout();
    void onProgress(qint64 received, qint64 total);
    void onReadyRead();

private:
    /// False when that is too much.
    bool readArrived();
    void finish();

    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QNetworkReply> m_reply;
    const QString m_callback;
    const QString m_type;
    HttpOutcome m_outcome;
    bool m_finished = false;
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
