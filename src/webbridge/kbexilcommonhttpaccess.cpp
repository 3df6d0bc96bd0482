#include "kbexilcommonhttpaccess.h"

#include "inflate.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/util/kthreadpool.h"

#include <QDateTime>

namespace {

/// Nothing for a body that does not inflate whole within the limit.
std::optional<QByteArray> inflated(const QByteArray &body, const QByteArray &encoding)
{
    if (encoding == "deflate")
        return inflateDeflateBody(body);
    if (encoding == "gzip")
        return inflateGzipBody(body);
    return body;
}

/// Writes an answer on the thread pool. It stays an object of the thread that made it, so that
/// `written` reaches the receiver there, or nowhere once the receiver is gone.
class AnswerWriting : public mrvlite::KRunnable
{
    Q_OBJECT

public:
    AnswerWriting(HttpOutcome outcome, KBexilCommonHttpAccess::Writer write)
        : m_outcome(std::move(outcome))
        , m_write(std::move(write))
    {}

    void run() override
    {
        if (std::optional<QByteArray> body = inflated(m_outcome.body, m_outcome.encoding))
            m_outcome.body = std::move(*body);
        else
            m_outcome.refuseBody();
        std::optional<HttpAnswer> answer = m_write(m_outcome);
        if (!answer || answer->text.size() > kLargestBody) {
            m_outcome.refuseBody();
            answer = m_write(m_outcome);
        }
        emit written(answer->text, answer->raw);
    }

signals:
    void written(const QString &text, bool raw);

private:
    HttpOutcome m_outcome;
    const KBexilCommonHttpAccess::Writer m_write;
};

} // namespace

void HttpOutcome::refuseBody()
{
    body.clear();
    encoding.clear();
    if (!std::exchange(hasError, true)) {
        errorCode = QNetworkReply::UnknownContentError;
        errorText = "The body is too large or damaged";
    }
}

bool HttpBodyBudget::mayRead(quint64 request) const
{
    return m_held < kLargestBody || (!m_holders.empty() && m_holders.begin()->first == request);
}

void HttpBodyBudget::hold(quint64 request, qint64 bytes)
{
    if (bytes == 0)
        return leave(request);
    qint64 &held = m_holders[request];
    m_held += bytes - held;
    held = bytes;
}

void HttpBodyBudget::wait(QObject *waiter, std::function<void()> readOn)
{
    m_waiting.emplace_back(waiter, std::move(readOn));
}

void HttpBodyBudget::leave(quint64 request)
{
    const auto holder = m_holders.find(request);
    if (holder == m_holders.end())
        return;
    m_held -= holder->second;
    m_holders.erase(holder);
    // Later, because a request leaves as it goes, and those woken may wait again at once.
    for (auto &[waiter, readOn] : std::exchange(m_waiting, {})) {
        if (waiter)
            QMetaObject::invokeMethod(waiter, std::move(readOn), Qt::QueuedConnection);
    }
}

KBexilCommonHttpAccess::KBexilCommonHttpAccess(QNetworkReply *reply, QString callback, QString type,
                                               int timeoutMs,
                                               std::shared_ptr<HttpBodyBudget> bodies,
                                               QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_callback(std::move(callback))
    , m_type(std::move(type))
    , m_bodies(std::move(bodies))
    , m_request(m_bodies->enter())
{
    m_outcome.startMs = QDateTime::currentMSecsSinceEpoch();
    reply->setReadBufferSize(mrvlite::kPagePieceSize);
    connect(reply, &QNetworkReply::readyRead, this, &KBexilCommonHttpAccess::takeIn);
    connect(reply, &QNetworkReply::finished, this, &KBexilCommonHttpAccess::onDone);
    connect(reply, &QNetworkReply::errorOccurred, this, &KBexilCommonHttpAccess::onError);
    connect(reply, &QNetworkReply::downloadProgress, this, &KBexilCommonHttpAccess::onProgress);
    connect(&m_timer, &QTimer::timeout, this, &KBexilCommonHttpAccess::onTimeout);
    m_clock.start();
    // A coarse timer may fire early.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.start(timeoutMs);
}

KBexilCommonHttpAccess::~KBexilCommonHttpAccess()
{
    m_bodies->leave(m_request);
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    if (m_reply->isRunning())
        m_reply->abort();
    m_reply->deleteLater();
}

void KBexilCommonHttpAccess::answerLater(const Writer &write, const Delivery &deliver)
{
    if (m_callback.isEmpty())
        return deleteLater();
    auto *writing = new AnswerWriting(m_outcome, write);
    connect(writing, &AnswerWriting::written, this, [this, deliver](const QString &text, bool raw) {
        deliver({text, raw});
        deleteLater();
    });
    mrvlite::KThreadPool::globalInstance()->start(writing);
}

void KBexilCommonHttpAccess::takeIn()
{
    if (m_finished || !m_reply)
        return;
    if (!m_bodies->mayRead(m_request)) {
        if (!std::exchange(m_waiting, true)) {
            m_bodies->wait(this, [this] {
                m_waiting = false;
                takeIn();
            });
        }
        return;
    }
    // Taken as it comes, so that Qt holds no more than a piece, and read only up to the limit.
    if (m_reply->isReadable())
        m_outcome.body += m_reply->read(kLargestBody + 1 - m_outcome.body.size());
    m_bodies->hold(m_request, m_outcome.body.size());
    if (m_outcome.body.size() > kLargestBody) {
        m_outcome.refuseBody();
        return finish();
    }
    if (m_replyEnded && m_reply->bytesAvailable() == 0) {
        m_outcome.encoding = m_reply->rawHeader("content-encoding").toLower();
        finish();
    }
}

void KBexilCommonHttpAccess::onDone()
{
    m_replyEnded = true;
    takeIn();
}

void KBexilCommonHttpAccess::onProgress(qint64 received, qint64 total)
{
    // Refused as soon as it is known, so that it is never held whole.
    if (std::max(received, total) <= kLargestBody)
        return;
    m_outcome.refuseBody();
    finish();
}

void KBexilCommonHttpAccess::onError(QNetworkReply::NetworkError code)
{
    m_outcome.hasError = true;
    m_outcome.errorCode = code;
    m_outcome.errorText = m_reply->errorString();
    onDone();
}

void KBexilCommonHttpAccess::onTimeout()
{
    m_outcome.timedOut = true;
    m_outcome.errorCode = QNetworkReply::TimeoutError;
    m_outcome.errorText = "Operation timed out";
    m_outcome.body.clear();
    finish();
}

void KBexilCommonHttpAccess::finish()
{
    if (std::exchange(m_finished, true))
        return;
    m_timer.stop();
    if (m_reply)
        m_reply->disconnect(this);
    m_bodies->hold(m_request, m_outcome.body.size());
    m_outcome.endMs = m_outcome.startMs + m_clock.elapsed();
    emit done(this);
}

void KHttpAccessSSEventsAccess::onSSEEvent()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    const QLatin1String prefix("data:");
    QStringList events;
    while (reply && reply->canReadLine()) {
        if (const QString line = reply->readLine(); line.startsWith(prefix))
            events.append(line.mid(prefix.size()).trimmed());
    }
    if (!events.isEmpty())
        emit ssEvent(events);
}

#include "kbexilcommonhttpaccess.moc"
