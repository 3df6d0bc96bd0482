#include "network.h"

#include "eventsession.h"
#include "orx/ksafe.h"
#include "pluginload.h"

namespace {

QString cookieHeader(const QVariantMap &cookies)
{
    QStringList pairs;
    for (auto it = cookies.begin(); it != cookies.end(); ++it)
        pairs.append(it.key() + '=' + it.value().toString());
    return pairs.join("; ");
}

} // namespace

void NetWork::loadPlugin(const QString &name, LoadCompletion completion, LoadProgress progress)
{
    new PluginLoad(name, std::move(completion), std::move(progress), this);
}

QString NetWork::openSession(const QUrl &url, const QVariantMap &params, const QString &moduleName,
                             const QString &moduleVersion, QObject *owner)
{
    if (!orx::ksafe::KProcess::checkUrl(url.toString(QUrl::FullyEncoded)))
        return {};

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, moduleName + '/' + moduleVersion);
    request.setRawHeader("Accept", "text/event-stream");
    QVariantMap headers = params.value("header").toMap();
    if (const QString cookies = cookieHeader(headers.take("Cookie").toMap()); !cookies.isEmpty())
        headers.insert("Cookie", cookies);
    mrvlite::setRawHeaders(request, headers);

    auto *session = new EventSession(request, params.value("data").toByteArray(), this);
    connect(owner, &QObject::destroyed, session, &EventSession::close);
    return session->objectName();
}

void NetWork::readSession(const QString &sessionId, EventReceiver receiver)
{
    if (EventSession *session = findSession(sessionId))
        session->setReceiver(std::move(receiver));
}

void NetWork::closeSession(const QString &sessionId)
{
    if (EventSession *session = findSession(sessionId))
        session->close();
}

EventSession *NetWork::findSession(const QString &sessionId) const
{
    return sessionId.isEmpty() ? nullptr
                               : findChild<EventSession *>(sessionId, Qt::FindDirectChildrenOnly);
}
