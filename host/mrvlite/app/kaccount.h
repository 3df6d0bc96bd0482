#pragma once

#include "orx/watchedjsonfile.h"

#include <QVariantMap>

/// The signed-in user of "settings/account.json", which is absent when nobody is.
class KAccount : public QObject
{
    Q_OBJECT

public:
    KAccount();

    /// Null once the application has shut down. Safe on any thread, as are the next three.
    static KAccount *instance();

    bool isLoggedIn() const { return !userId().isEmpty(); }
    QString userId() const;
    /// As in a Cookie header: "a=1;b=2".
    QString cookies() const;

    /// Both are false when the file cannot be changed.
    bool login(const QString &userId, const QString &cookies);
    bool logout();

signals:
    /// Somebody signed in or out, in this process or in another.
    void changed();
    /// Raised by whoever hears from the store about the user's membership.
    void vipInfoReceived(const QVariantMap &info);

private:
    WatchedJsonFile m_file;
};
