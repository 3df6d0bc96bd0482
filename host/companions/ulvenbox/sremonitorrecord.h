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
    qint32 status = 0;
    qint32 level = 0;
    qint64 category = 0;
};

using SREMonitorPostFunction = void (*)(const SREMonitorRecord *);
