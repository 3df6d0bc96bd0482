#pragma once

#include "mrvlite/util/jsonhelper.h"

#include <QObject>
#include <QPointer>

/// What an app is started with.
class KAppContext : public QObject
{
public:
    /// The form in which parameters travel through a queued call, and back.
    static QString switchMapToString(const QVariantMap &map)
    {
        return JsonHelper::variantMapSerialize(map);
    }
    static QVariantMap switchStringToMap(const QString &text)
    {
        return JsonHelper::convertStringToQJson(text).toVariantMap();
    }

    QString appId;
    QString source; ///< where the launch came from
    QString cmdLine;
    int entrance = 0;
    QPointer<QObject> owner; ///< the app opens in the main window that holds this object
    QVariantMap params;
};
