#pragma once

#include "interfaces.h"
#include "mrvlite/app/kaccount.h"

/// The host's account, as the store core offers it.
class AccountService : public IKBexilAccountService
{
public:
    bool isLoggedIn() const override;
    QString userId() const override;
    QString cookies() const override;
    void connectLoginStatusChange(QObject *receiver, const char *slot) override;

private:
    /// Is the older service, and so outlives the store core.
    KAccount *m_account = KAccount::instance();
};
