#include "userinfo.h"

void UserInfo::addListener(const QString & /*moduleName*/, IUserInfoEvent *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void UserInfo::removeListener(IUserInfoEvent *listener)
{
    m_listeners.removeAll(listener);
}
