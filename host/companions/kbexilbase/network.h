#pragma once

#include "interfaces.h"

#include <QObject>

class EventSession;

class NetWork : public QObject, public IBexilNetWork
{
public:
    void loadPlugin(const QString &name, LoadCompletion completion, LoadProgress progress) override;
    QString openSession(const QUrl &url, const QVariantMap &params, const QString &moduleName,
                        const QString &moduleVersion, QObject *owner,
                        mrvlite::KNetworkAccessManager *network) override;
    void readSession(const QString &sessionId, EventReceiver receiver) override;
    void closeSession(const QString &sessionId) override;

private:
    EventSession *findSession(const QString &sessionId) const;
    int openSessionCount(const QObject *owner) const;
};
