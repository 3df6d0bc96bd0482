#pragma once

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/// What a page's request ended with.
struct HttpOutcome
{
    /// Inflated once its answer is being written.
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

/// What the requests of one page hold of their bodies, from their first byte until the page has
/// its answer. While they hold kLargestBody together, only the oldest of them that holds anything
/// reads on, and the others leave what arrives in their replies, which then take in no more: a
/// page's bodies hold little more than two of the largest at once, and the oldest always ends.
class HttpBodyBudget
{
public:
    /// A number for a new request, larger than any before.
    quint64 enter() { return ++m_lastRequest; }
    bool mayRead(quint64 request) const;
    /// What the request holds now.
    void hold(quint64 request, qint64 bytes);
    /// Called on the waiter's thread once a request has let go of its bytes, unless the waiter is
    /// gone by then.
    void wait(QObject *waiter, std::function<void()> readOn);
    /// The request holds nothing any more.
    void leave(quint64 request);

private:
    quint64 m_lastRequest = 0;
    qint64 m_held = 0;
    /// By request, oldest first.
    std::map<quint64, qint64> m_holders;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

/// Follows one reply until it ends, fails or times out, and then writes the page's answer.
/// Destroying it aborts and frees the reply.
///
/// It reads the body as it arrives, a piece of at most mrvlite::kPagePieceSize at a time and as the
/// page's HttpBodyBudget allows: one larger than kLargestBody, as it arrives or inflated, or one
/// that does not inflate whole, is a failure of the request (HttpOutcome::refuseBody). A body cut
/// short keeps what arrived.
class KBexilCommonHttpAccess : public QObject
{
    Q_OBJECT

public:
    /// What a request must name as its Accept-Encoding. Qt then leaves the body alone, and this
    /// class inflates it within the limit.
    static constexpr char kEncodings[] = "gzip, deflate";
    /// For a request whose page names no timeout.
    static constexpr int kDefaultTimeoutMs = 60000;

    /// Writes a page's answer on a worker thread; it must not touch any object. Nothing when the
    /// text would be longer than kLargestBody; an answer to a refused body always fits.
    using Writer = std::function<std::optional<HttpAnswer>(const HttpOutcome &)>;
    using Delivery = std::function<void(const HttpAnswer &)>;

    /// `bodies` is shared by the requests of one page.
    KBexilCommonHttpAccess(QNetworkReply *reply, QString callback, QString type, int timeoutMs,
                           std::shared_ptr<HttpBodyBudget> bodies, QObject *parent);
    ~KBexilCommonHttpAccess() override;

    QString callback() const { return m_callback; }
    QString type() const { return m_type; }

    /// Once done(): on the thread pool, inflates the body, writes the answer, and writes it again
    /// for a refused body when it is too long. Then delivers it on this thread and goes. The body
    /// counts in the page's budget until then; destroying this before drops the answer. When the
    /// page named no callback, it only goes.
    void answerLater(const Writer &write, const Delivery &deliver);

signals:
    /// Emitted exactly once.
    void done(KBexilCommonHttpAccess *access);

private slots:
    void onDone();
    void onError(QNetworkReply::NetworkError code);
    void onTimeout();
    void onProgress(qint64 received, qint64 total);

private:
    /// Reads what has arrived as far as the budget allows, and finishes once the reply has ended
    /// and all of it is read, or once the body is too large.
    void takeIn();
    void finish();

    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QNetworkReply> m_reply;
    const QString m_callback;
    const QString m_type;
    const std::shared_ptr<HttpBodyBudget> m_bodies;
    const quint64 m_request;
    HttpOutcome m_outcome;
    bool m_replyEnded = false;
    bool m_waiting = false;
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
