#pragma once

#include <QObject>
#include <QVariantMap>

/// What an app is started with.
class KAppContext : public QObject
{
public:
    QString appId;
    QString source; ///< where the launch came from
    QVariantMap params;
};
