/*
 * Downloads one file by trying its addresses in turn until one delivers it whole. tryNextUrl opens
 * a fresh partial file, a hash and a request; arriving bytes go to both through
 * storeAvailableBytes, and onFinished verifies and commits them. Every failure passes through
 * failAttempt, which clears the attempt and then either queues the next address or emits failed.
 * Since that clears m_reply, m_file and m_md5, callers have to return straight afterwards without
 * touching them.
 */
#include "transfer.h"

#include "orx/ksafe.h"
#include "tolmar/digest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace kbexilresnetwork {

namespace {

/// How far the network may run ahead of the disk.
constexpr qint64 kReadBufferSize = qint64(1024) * 1024;
constexpr qint64 kErrorPageLimit = 1024;
constexpr int kWholePercent = 100;

constexpr int kHttpOk = 200;
constexpr int kHttpRequestTimeout = 408;
constexpr int kHttpTooManyRequests = 429;
constexpr int kHttpFirstServerError = 500;

QString describe(DownloadError error, int httpStatus)
{
    switch (error) {
    case UnsupportedUrl:
        return "Unsupported URL scheme: only http and https addresses can be downloaded";
    case NetworkFailure:
        return "The network connection to the server failed";
    case ServerSilent:
        return "The download timed out: the server was silent for too long";
    case HttpFailure:
        return QString("The server answered with HTTP status %1").arg(httpStatus);
    case ConnectionCut:
        return "The connection was closed before the file was complete";
    case WrongSize:
        return "The file's size is not the expected one";
    case WrongMd5:
        return "The file's MD5 checksum is not the expected one";
    case WriteFailure:
        return "The file cannot be written to the disk";
    case CompressedBody:
        return "The server sent the file compressed, although it was asked not to";
    }
    Q_UNREACHABLE();
}

bool isRetryable(DownloadError error, int httpStatus)
{
    // A 404 is final, while 408, 429 and anything from 500 up may pass with time.
    if (error == HttpFailure) {
        return httpStatus == kHttpRequestTimeout || httpStatus == kHttpTooManyRequests
               || httpStatus >= kHttpFirstServerError;
    }
    return error != UnsupportedUrl && error != WriteFailure && error != CompressedBody;
}

/// Servers also put words that name no compression there, such as a character set.
bool namesCompression(const QString &contentEncoding)
{
    // Whole words are matched, so "x-gzip" counts, as the hyphen is a word boundary, and "utf-8"
    // does not.
    return contentEncoding.contains(QRegularExpression(R"(\b(gzip|deflate|compress|br|zstd)\b)",
                                                       QRegularExpression::CaseInsensitiveOption));
}

DownloadFailInfo failureRecord(DownloadError error, int httpStatus, const QString &details)
{
    DownloadFailInfo info;
    info.errorCode = info.errCode = error;
    info.httpStatusCode = httpStatus;
    info.description = describe(error, httpStatus);
    info.errorMsg = QString("%1 (%2)").arg(info.description, details);
    // Here the details are what the user can act on, such as a full disk.
    if (error == WriteFailure)
        info.description = info.errorMsg;
    info.errDescription = info.description;
    info.bMd5Err = error == WrongMd5;
    return info;
}

} // namespace

Transfer::Transfer(DownloadArgs args)
    : m_args(std::move(args))
{
    m_silenceTimer.setSingleShot(true);
    // Both 0 and the default of -1 lead to 60000 ms.
    m_silenceTimer.setInterval(m_args.timeout < 1 ? kDefaultTimeoutMs : m_args.timeout);
    connect(&m_silenceTimer, &QTimer::timeout, this, &Transfer::onSilence);
}

Transfer::~Transfer()
{
    endAttempt();
}

void Transfer::start()
{
    // A shared manager would queue a seventh request to one host, which would look like silence.
    m_network = new QNetworkAccessManager(this);
    // Redirects from https to http are refused.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    tryNextUrl();
}

void Transfer::tryNextUrl()
{
    ++m_urlIndex;
    if (!orx::ksafe::KProcess::checkUrl(currentUrl()))
        return failAttempt(UnsupportedUrl, currentUrl());
    // Each address starts with a new file, so bytes of a failed attempt never mix with those of
    // the next.
    if (!m_file.emplace(m_args.savePath, m_args.judged).open())
        return failAttempt(WriteFailure, m_file->errorString());
    // The MD5 is the caller's record of the file too, even where there is none to check.
    m_md5.emplace();

    QNetworkRequest request(currentUrl());
    // Qt takes a compressed body that was cut short for a whole one.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(kReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { onHeaders(false); });
    connect(m_reply, &QNetworkReply::redirected, this, [this] { onHeaders(true); });
    connect(m_reply, &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &Transfer::onFinished);
    m_silenceTimer.start();
}

void Transfer::onHeaders(bool isRedirect)
{
    // Headers are a sign of life, so they restart the silence timer. The flag stays set after a
    // redirect until the next server's headers arrive.
    m_isFollowingRedirect = isRedirect;
    m_silenceTimer.start();
}

void Transfer::onReadyRead()
{
    if (httpStatus() != kHttpOk)
        return failAttempt(HttpFailure, currentUrl());
    // On false the attempt has been cleared already, and restarting the timer would let it fire
    // with no request running.
    if (storeAvailableBytes()) {
        m_silenceTimer.start();
        reportProgress();
    }
}

void Transfer::onFinished()
{
    // The order tells the cases apart: no status means that no server answered, another status
    // than 200 is the server's refusal, and an error despite 200 means that the transfer broke off
    // midway.
    if (httpStatus() == 0)
        return failAttempt(NetworkFailure, m_reply->errorString());
    if (httpStatus() != kHttpOk)
        return failAttempt(HttpFailure, m_reply->errorString());
    if (m_reply->error() != QNetworkReply::NoError)
        return failAttempt(ConnectionCut, m_reply->errorString());
    // Bytes may still be waiting that no readyRead has handed over, and the size and MD5 need
    // them.
    if (!storeAvailableBytes())
        return;
    const QString md5 = verify();
    if (md5.isEmpty())
        return;
    if (!m_file->commit()) {
        // This has to be noted before failAttempt destroys the file object, and it lets the caller
        // recognise a complete download that only lacked its place.
        if (m_file->foundTargetChanged())
            m_unplaced = {md5, m_file->size()};
        return failAttempt(WriteFailure, m_file->errorString());
    }
    // The committed file is closed by now, so dropping its object removes nothing.
    endAttempt();
    emit succeeded(md5);
}

void Transfer::onSilence()
{
    failAttempt(ServerSilent, QString("%1 ms").arg(m_silenceTimer.interval()));
}

bool Transfer::storeAvailableBytes()
{
    const QByteArray bytes = m_reply->readAll();
    // Checked before writing, so a server that sends too much cannot fill the disk: with 1000
    // bytes expected and 900 stored, a piece of 200 ends the attempt.
    if (m_args.fileSize > 0 && m_file->size() + bytes.size() > m_args.fileSize) {
        failAttempt(WrongSize, QString("more than %1 bytes").arg(m_args.fileSize));
        return false;
    }
    m_md5->add(bytes);
    if (!m_file->write(bytes)) {
        failAttempt(WriteFailure, m_file->errorString());
        return false;
    }
    return true;
}

QString Transfer::verify()
{
    // A size or an MD5 tells whether these very bytes are wanted; without them it is too doubtful.
    const bool checksMd5 = m_args.mode == DownloadMode::Verified && !m_args.md5.isEmpty();
    // An empty result means that a check failed and failAttempt has run. The cheap checks come
    // first, because finish() has to wait for the hashing thread.
    const QString encoding = m_reply->rawHeader("Content-Encoding");
    if (m_args.fileSize <= 0 && !checksMd5 && namesCompression(encoding)) {
        failAttempt(CompressedBody, encoding);
        return {};
    }
    const QString mismatch = "%1 instead of %2";
    if (m_args.fileSize > 0 && m_file->size() != m_args.fileSize) {
        failAttempt(WrongSize, mismatch.arg(QString::number(m_file->size()),
                                            QString::number(m_args.fileSize)));
        return {};
    }
    const QString md5 = m_md5->finish();
    if (checksMd5 && !tolmar::sameDigest(md5, m_args.md5)) {
        failAttempt(WrongMd5, mismatch.arg(md5, m_args.md5));
        return {};
    }
    return md5;
}

void Transfer::reportProgress()
{
    const qint64 total = m_args.fileSize > 0
                             ? m_args.fileSize
                             : m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Without an expected size or a Content-Length there is nothing to measure against, so no
    // progress is reported.
    if (total <= 0)
        return;
    // With 150 of 200 bytes stored this gives 150 * 100 / 200 = 75. The minimum keeps the result
    // at 100 when more arrives than the server announced.
    const int percent = int(std::min(m_file->size(), total) * kWholePercent / total);
    // Only a change is reported. The percent can fall again when another address starts from the
    // beginning.
    if (std::exchange(m_percent, percent) != percent)
        emit progressed(percent);
}

void Transfer::failAttempt(DownloadError error, const QString &details)
{
    // The record is filled before endAttempt, which drops the reply that holds the status and the
    // error page.
    DownloadFailInfo info = failureRecord(error, httpStatus(), details);
    info.url = currentUrl();
    if (error == HttpFailure)
        info.content = m_reply->read(kErrorPageLimit);
    // A request is worth repeating when any of its addresses is.
    m_retryable = m_retryable || isRetryable(error, info.httpStatusCode);
    info.retryable = m_retryable;
    std::tie(info.unplacedMd5, info.unplacedSize) = m_unplaced;
    endAttempt();

    // A write failure ends the download, since another address would meet the same save path. With
    // three addresses, a failure at index 1 still leads to index 2, and one at index 2 is
    // reported. The call is queued so that the next attempt does not start inside a signal of the
    // old reply.
    if (error != WriteFailure && m_urlIndex + 1 < m_args.urls.size())
        QMetaObject::invokeMethod(this, &Transfer::tryNextUrl, Qt::QueuedConnection);
    else
        emit failed(info);
}

void Transfer::endAttempt()
{
    m_silenceTimer.stop();
    // Destroying an uncommitted file removes it from the disk, which is also how a cancelled
    // transfer cleans up through the destructor.
    m_file.reset();
    m_md5.reset();
    m_isFollowingRedirect = false;
    if (QNetworkReply *reply = std::exchange(m_reply, nullptr)) {
        // Disconnected first, so that signals from its deletion reach nobody; deleted later,
        // because one of its signals may be running now.
        reply->disconnect(this);
        reply->deleteLater();
    }
}

int Transfer::httpStatus() const
{
    // The reply keeps a redirect's status until the next server answers.
    if (!m_reply || m_isFollowingRedirect)
        return 0;
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace kbexilresnetwork
