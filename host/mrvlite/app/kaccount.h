#pragma once

#include "orx/watchedjsonfile.h"

/// The signed-in user of "settings/account.json", which is absent when nobody is. Safe on any
/// thread.
class KAccount : public QObject
{
    Q_OBJECT

public:
    KAccount();

    /// Null once the application has shut down.
    static KAccount *instance();

    /// Both are empty when nobody is signed in.
    QString userId() const;
    QString cookies() const;

signals:
    void changed();

private:
    WatchedJsonFile m_file;
};
