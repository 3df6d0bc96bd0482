/*
 * Presents a chain of requests as one reply. start() sends a request through the given sender and
 * forwards its signals; onHeaders() then either passes the answer's headers on or hands a redirect
 * to follow(), which adjusts the request and calls start() again. Bytes are not copied but read
 * straight from the current inner reply. Every ending goes through finish(), and an inner reply is
 * disconnected before it is dropped, so its late signals cannot end the outer one.
 */
#include "redirectingreply.h"

#include "mrvlite/app/kdomainmgr.h"

namespace mrvlite {
namespace {

constexpr int kTemporaryRedirect = 307;
constexpr int kPermanentRedirect = 308;

void removeHeaders(QNetworkRequest &request, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        request.setRawHeader(name, {});
}

} // namespace

RedirectingReply::RedirectingReply(QNetworkAccessManager::Operation operation,
                                   const QNetworkRequest &request, QByteArray body, Sender sender,
                                   QObject *parent)
    : QNetworkReply(parent)
    , m_send(std::move(sender))
    , m_body(std::move(body))
{
    // A QIODevice refuses reads until it is open.
    setOpenMode(ReadOnly);
    setOperation(operation);
    start(request);
}

RedirectingReply::~RedirectingReply()
{
    // Deleting a running reply aborts it, and its signals would then reach an object that is half
    // destroyed.
    if (m_current)
        m_current->disconnect(this);
}

void RedirectingReply::abort()
{
    // A reply that has finished already must not emit finished() a second time.
    if (isRunning())
        fail(OperationCanceledError, "Operation canceled");
}

qint64 RedirectingReply::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + (m_current ? m_current->bytesAvailable() : 0);
}

void RedirectingReply::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    if (m_current)
        m_current->setReadBufferSize(size);
}

qint64 RedirectingReply::readData(char *data, qint64 maxSize)
{
    return m_current && m_current->isReadable() ? m_current->read(data, maxSize) : -1;
}

void RedirectingReply::start(const QNetworkRequest &request)
{
    setRequest(request);
    // url() follows the chain, since relative redirect targets and the origin check are measured
    // against the address asked last.
    setUrl(request.url());
    QNetworkReply *reply = m_send(operation(), request, m_body);
    if (!reply) {
        // Later, because whoever asked for this reply has not connected to it yet.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The reply may have been aborted before this queued call runs.
                if (isRunning())
                    finish(ContentAccessDenied, "Access to this address is not allowed");
            },
            Qt::QueuedConnection);
        return;
    }
    reply->setParent(nullptr);
    reply->setReadBufferSize(readBufferSize());
    m_current.reset(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &RedirectingReply::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &QNetworkReply::readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // A redirect answer can have a body of its own, whose progress would mislead the reader.
        if (m_current->attribute(QNetworkRequest::RedirectionTargetAttribute).isNull())
            emit downloadProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply] { finish(reply->error(), reply->errorString()); });
}

void RedirectingReply::onHeaders()
{
    const QVariant status = m_current->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QUrl target = m_current->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty())
        return follow(url().resolved(target), status.toInt());

    // Qt's reply hands its read buffer size to the network thread only once the request runs
    // there, which it surely does now.
    m_current->setReadBufferSize(readBufferSize());
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    for (const auto &[name, value] : m_current->rawHeaderPairs())
        setRawHeader(name, value);
    emit metaDataChanged();
}

void RedirectingReply::follow(const QUrl &target, int status)
{
    QNetworkRequest next = request();
    // The count covers the whole chain: with a limit of 50, the 51st redirect fails.
    if (++m_redirects > next.maximumRedirectsAllowed())
        return fail(TooManyRedirectsError, "Too many redirects");
    if (url().scheme() == "https" && target.scheme() == "http")
        return fail(InsecureRedirectError, "Insecure redirect");

    next.setUrl(target);
    // The stripped request becomes request() in start(), so credentials dropped on leaving an
    // origin stay dropped even if a later redirect returns there.
    if (!isSameOrigin(url(), target))
        removeHeaders(next, {"Cookie", "Authorization", "Host"});
    // Only 307 and 308 repeat the method and body. After a 302, for example, a POST goes on as a
    // GET without body or content headers.
    if (status != kTemporaryRedirect && status != kPermanentRedirect) {
        setOperation(QNetworkAccessManager::GetOperation);
        removeHeaders(next, {"Content-Type", "Content-Length"});
        m_body.clear();
    }
    // The old reply must be released first; otherwise start() would delete it at once, possibly
    // from within its own signal.
    dropCurrent();
    start(next);
}

void RedirectingReply::fail(NetworkError code, const QString &text)
{
    dropCurrent();
    finish(code, text);
}

void RedirectingReply::finish(NetworkError code, const QString &text)
{
    // Set before any signal, so handlers already see a finished reply. The inner reply is kept, so
    // unread bytes can still be fetched.
    setFinished(true);
    if (code != NoError) {
        setError(code, text);
        emit errorOccurred(code);
    }
    emit finished();
}

void RedirectingReply::dropCurrent()
{
    // Later, because its own signal may have led here. It aborts as it goes.
    QNetworkReply *reply = m_current.release();
    if (!reply)
        return;
    reply->disconnect(this);
    // Nobody owns the released reply until the deferred deletion runs, so the manager takes it in
    // case it dies first.
    reply->setParent(manager());
    reply->deleteLater();
}

} // namespace mrvlite
