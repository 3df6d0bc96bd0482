#pragma once

#include <QMap>
#include <QString>

/// What the monitoring library's export "SREMonitorPost" records.
struct SREMonitorRecord
{
    QString module;
    QString operation;
    QString result;
    QMap<QString, QString> details;
    QString errorCode;
    QString errorText;
    // Every record of the store has these values.
    qint32 status = 0;
    qint32 level = 4;
    qint64 category = 3;
};

using SREMonitorPostFunction = void (*)(const SREMonitorRecord *);
