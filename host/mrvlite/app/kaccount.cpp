#include "kaccount.h"

#include "kcoreapplication.h"
#include "orx/dirs.h"

KAccount::KAccount()
    : m_file(orx::dirs::settingsFile("account.json"), this)
{
    connect(&m_file, &WatchedJsonFile::changed, this, &KAccount::changed);
}

KAccount *KAccount::instance()
{
    return applicationService<KAccount>();
}

QString KAccount::userId() const
{
    return m_file.content().value("userId").toString();
}

QString KAccount::cookies() const
{
    return m_file.content().value("cookies").toString();
}
