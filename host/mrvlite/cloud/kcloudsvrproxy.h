#pragma once

#include <QObject>

#include <functional>
#include <string>

/// The argument of a cloud service call, which knows its type only by name.
struct KCloudArgPackage
{
    const void *argument;
    const char *typeName;
};

/// The way to the suite's cloud service. Lives on the GUI thread.
class KCloudSvrProxy : public QObject
{
    Q_OBJECT

public:
    /// Carries a serialised call to the service and gives its reply. Runs on a pool thread.
    using Transport = std::function<std::string(const std::string &call)>;

    KCloudSvrProxy();

    /// Replaces the service of the profile's cloud folder.
    void setTransport(Transport transport) { m_transport = std::move(transport); }

    /// Starts a call of idl/sorn.thrift and returns its request id; empty for an unknown method or
    /// an argument of the wrong type. The argument is not needed afterwards. Later the receiver's
    /// slot gets (bool ok, QString requestId, the method's result record).
    QString callAsync(const QString &method, const KCloudArgPackage &package, QObject *receiver,
                      const QString &slotName);

signals:
    /// The account has changed. The state is 1 when somebody is signed in now, or else 0.
    void userInfoChange(int loginState);

private:
    Transport m_transport;
    quint64 m_lastRequest = 0;
};
