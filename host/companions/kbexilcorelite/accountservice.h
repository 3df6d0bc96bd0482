#pragma once

#include "interfaces.h"
#include "watchedjsonfile.h"

/// The signed-in user of "settings/account.json", which is absent when nobody is.
class AccountService : public QObject, public IKBexilAccountService
{
    Q_OBJECT

public:
    explicit AccountService(QObject *parent);

    bool isLoggedIn() const override;
    QString userId() const override;
    QString cookies() const override;
    void connectLoginStatusChange(QObject *receiver, const char *slot) override;

signals:
    void loginStatusChanged();

private:
    WatchedJsonFile m_file;
};
