#pragma once

#include "interfaces.h"

class KAccount;

/// The host's account, as the add-ons see it.
class AccountService : public IKBexilAccountService, public IKBexilRequestAuthHelper
{
public:
    AccountService();

    bool isLoggedIn() const override;
    QString userId() const override;
    QString cookies() const override;
    void connectLoginStatusChange(QObject *receiver, const char *slot) override;
    void afterLogin(const QVariantMap &args) override;
    void afterLogout(const QVariantMap &args) override;
    IKBexilRequestAuthHelper *requestAuthHelper() override { return this; }

    void authorize(mrvlite::KCookieJar *jar) override;

private:
    KAccount *m_account; ///< older than the store core, so it dies later
};
