#include "userinfo.h"

#include "mrvlite/app/kaccount.h"
#include "tolmar/json.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace {

constexpr int kTimeoutMs = 15000;

IUserInfoQueryResult accountState()
{
    const KAccount *account = KAccount::instance();
    return {true, account && account->isLoggedIn() ? "loggedIn" : "loggedOut", {}};
}

IUserInfoQueryResult failure(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return {false, "failed", {{"networkError", int(reply.error())}, {"httpStatus", status}}};
}

/// The answer is a JSON object, which may wrap the information as its "data".
std::optional<QVariantMap> readInfo(QNetworkReply &reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return std::nullopt;
    const QJsonDocument answer = tolmar::parseJson(reply.readAll());
    if (!answer.isObject())
        return std::nullopt;
    return answer["data"].toObject(answer.object()).toVariantMap();
}

} // namespace

UserInfo::UserInfo()
{
    m_network.jar()->enableAccountCookies();
    m_network.setTransferTimeout(kTimeoutMs);
    connect(KAccount::instance(), &KAccount::changed, this, [this] {
        m_info.reset();
        refresh();
    });
}

UserInfo::~UserInfo()
{
    dropRequest();
}

bool UserInfo::isSetUp(const QString &moduleName) const
{
    return m_modules.contains(moduleName);
}

void UserInfo::setUp(const UserInfoSetup &setup)
{
    m_modules.insert(setup.moduleName, setup);
}

void UserInfo::addListener(const QString & /*moduleName*/, IUserInfoEvent *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
    // Later, because a listener adds itself while it is being constructed.
    if (m_info)
        QTimer::singleShot(0, this, [this, listener] { inform(listener); });
}

void UserInfo::removeListener(IUserInfoEvent *listener)
{
    m_listeners.removeAll(listener);
}

void UserInfo::queryAccountState(const QString &moduleName, QueryReceiver receiver, bool force)
{
    if (m_info && !force) {
        QTimer::singleShot(0, this, [receiver = std::move(receiver)] { receiver(accountState()); });
        return;
    }
    m_receivers.push_back(std::move(receiver));
    m_askingModule = m_modules.value(moduleName);
    if (force || !m_reply)
        refresh();
}

void UserInfo::refresh()
{
    if (!m_askingModule)
        return;
    dropRequest();
    QNetworkRequest request(m_askingModule->infoUrl);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      m_askingModule->moduleName + '/' + m_askingModule->moduleVersion);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &UserInfo::onAnswer);
}

void UserInfo::dropRequest()
{
    if (QNetworkReply *reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void UserInfo::onAnswer()
{
    const std::optional<QVariantMap> info = readInfo(*m_reply);
    const IUserInfoQueryResult result = info ? accountState() : failure(*m_reply);
    dropRequest();

    if (info) {
        m_info = info;
        for (IUserInfoEvent *listener : QList(m_listeners))
            inform(listener);
        if (const QVariantMap vip = info->value("vip").toMap(); !vip.isEmpty())
            emit KAccount::instance()->vipInfoReceived(vip);
    }
    for (const QueryReceiver &receiver : std::exchange(m_receivers, {}))
        receiver(result);
}

void UserInfo::inform(IUserInfoEvent *listener)
{
    if (m_info && m_listeners.contains(listener))
        listener->allInfoUpdated(*m_info);
}
