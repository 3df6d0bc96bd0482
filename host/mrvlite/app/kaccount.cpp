#include "kaccount.h"

#include "kcoreapplication.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QFile>
#include <QJsonDocument>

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

bool KAccount::login(const QString &userId, const QString &cookies)
{
    const QJsonDocument account(QJsonObject{{"userId", userId}, {"cookies", cookies}});
    const bool saved =
        tolmar::makePrivate(m_file.path()) && tolmar::replaceFile(m_file.path(), account.toJson());
    m_file.reload();
    return saved;
}

bool KAccount::logout()
{
    const bool removed = !QFile::exists(m_file.path()) || QFile::remove(m_file.path());
    m_file.reload();
    return removed;
}
