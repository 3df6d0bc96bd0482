#include "accountservice.h"

bool AccountService::isLoggedIn() const
{
    return !userId().isEmpty();
}

QString AccountService::userId() const
{
    return m_account->userId();
}

QString AccountService::cookies() const
{
    return m_account->cookies();
}

void AccountService::connectLoginStatusChange(QObject *receiver, const char *slot)
{
    QObject::connect(m_account, SIGNAL(changed()), receiver, slot, Qt::UniqueConnection);
}
