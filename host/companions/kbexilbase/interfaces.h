#pragma once

#include <QVariantMap>

// The services of the base-services library. Each export takes no argument and returns its service,
// or null once the application has shut down. All calls are made on the GUI thread.

class IUserInfoEvent
{
public:
    virtual void allInfoUpdated(const QVariantMap &info) = 0;

protected:
    ~IUserInfoEvent() = default;
};

/// Export "GetBexilUserInfo".
class IBexilUserInfo
{
public:
    /// Adding a listener again has the information delivered again.
    virtual void addListener(const QString &moduleName, IUserInfoEvent *listener) = 0;
    virtual void removeListener(IUserInfoEvent *listener) = 0;

protected:
    ~IBexilUserInfo() = default;
};
