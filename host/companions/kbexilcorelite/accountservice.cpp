#include "accountservice.h"

#include "orx/dirs.h"

AccountService::AccountService(QObject *parent)
    : QObject(parent)
    , m_file(orx::dirs::settingsFile("account.json"), this)
{
    connect(&m_file, &WatchedJsonFile::changed, this, &AccountService::loginStatusChanged);
}

bool AccountService::isLoggedIn() const
{
    return !userId().isEmpty();
}

QString AccountService::userId() const
{
    return m_file.content().value("userId").toString();
}

QString AccountService::cookies() const
{
    return m_file.content().value("cookies").toString();
}

void AccountService::connectLoginStatusChange(QObject *receiver, const char *slot)
{
    connect(this, SIGNAL(loginStatusChanged()), receiver, slot, Qt::UniqueConnection);
}
