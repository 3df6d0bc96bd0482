#include "accountservice.h"

#include "mrvlite/app/kaccount.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "orx/journal.h"

AccountService::AccountService()
    : m_account(KAccount::instance())
{}

bool AccountService::isLoggedIn() const
{
    return m_account->isLoggedIn();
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

// Only named arguments are recorded, since a page may pass a secret among the others.

void AccountService::afterLogin(const QVariantMap &args)
{
    orx::journal::action("afterLogin", {{"from", args.value("from").toString()},
                                        {"confirmId", args.value("confirmId").toString()},
                                        {"loggedIn", isLoggedIn()}});
}

void AccountService::afterLogout(const QVariantMap &args)
{
    orx::journal::action("afterLogout", {{"from", args.value("from").toString()}});
}

void AccountService::authorize(mrvlite::KCookieJar *jar)
{
    jar->enableAccountCookies();
}
