#pragma once

#include "interfaces.h"

#include <QObject>

class UserInfo : public QObject, public IBexilUserInfo
{
public:
    void addListener(const QString &moduleName, IUserInfoEvent *listener) override;
    void removeListener(IUserInfoEvent *listener) override;

private:
    QList<IUserInfoEvent *> m_listeners;
};
