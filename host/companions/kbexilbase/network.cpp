#include "network.h"

#include "eventsession.h"
#include "mrvlite/bridge/kxcommonjsapi.h"
#include "orx/ksafe.h"
#include "pluginload.h"

#include <QNetworkCookie>

void NetWork::loadPlugin(const QString &name, LoadCompletion completion, LoadProgress progress)
{
    new PluginLoad(name, std::move(completion), std::move(progress), this);
}

QString NetWork::openSession(const QUrl &url, const QVariantMap &params, const QString &moduleName,
                             const QString &moduleVersion, QObject *owner,
                             mrvlite::KNetworkAccessManager *network)
{
    if (!orx::ksafe::KProcess::checkUrl(url.toString(QUrl::FullyEncoded))
        || openSessionCount(owner) >= kSessionsPerOwner)
        return {};

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, moduleName + '/' + moduleVersion);
    request.setRawHeader("Accept", "text/event-stream");
    QVariantMap headers = params.value("header").toMap();
    const auto cookies = mrvlite::KxCommonJsApi::organizeCookieData(headers.take("Cookie").toMap());
    mrvlite::setRawHeaders(request, headers);

    auto *session = new EventSession(*network, request, cookies, params.value("data").toByteArray(),
                                     owner, this);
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

int NetWork::openSessionCount(const QObject *owner) const
{
    const auto sessions = findChildren<EventSession *>(QString(), Qt::FindDirectChildrenOnly);
    return int(
        std::count_if(sessions.begin(), sessions.end(), [owner](const EventSession *session) {
            return session->isOpen() && session->owner() == owner;
        }));
}
