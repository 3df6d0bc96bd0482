#pragma once

#include "interfaces.h"
#include "mrvlite/net/knetworkaccessmanager.h"

#include <optional>
#include <vector>

/// What the store knows about the user. Its answer holds until the account changes.
class UserInfo : public QObject, public IBexilUserInfo
{
public:
    UserInfo();
    ~UserInfo() override;

    bool isSetUp(const QString &moduleName) const override;
    void setUp(const UserInfoSetup &setup) override;
    void addListener(const QString &moduleName, IUserInfoEvent *listener) override;
    void removeListener(IUserInfoEvent *listener) override;
    void queryAccountState(const QString &moduleName, QueryReceiver receiver, bool force) override;
    void refresh() override;

private:
    void dropRequest();
    void onAnswer();
    void inform(IUserInfoEvent *listener);

    mrvlite::KNetworkAccessManager m_network;
    QHash<QString, UserInfoSetup> m_modules;
    std::optional<UserInfoSetup> m_askingModule;
    QNetworkReply *m_reply = nullptr;
    std::optional<QVariantMap> m_info;
    QList<IUserInfoEvent *> m_listeners;
    std::vector<QueryReceiver> m_receivers;
};
