#pragma once

#include <QHash>
#include <QString>

using KEventParams = QHash<QString, QString>;

/// The event poster. Telemetry goes to the journal and nowhere else. Safe on any thread.
class KBxInfoC
{
public:
    static const KBxInfoC *instance();

    void postGeneralEvent(const QString &name, const KEventParams &params) const;
};

/// What identifies this installation in requests and events.
class KBxInfoCDetail
{
public:
    /// The install channel: "product/channel" in the configuration centre.
    static QString getMC();
    /// The device id: random, made on first use and kept as "device/hdid" in the common settings.
    static QString getHdid();
    /// The installation's id, kept likewise as "device/uuid".
    static QString getUuid();
    /// "product/firebase" in the configuration centre.
    static bool isFirebasePlatform();
};
