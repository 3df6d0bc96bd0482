#pragma once

#include "orx/watchedjsonfile.h"

/// "settings/storecore.json": an object of configuration for each module or module group id.
class Configuration : public QObject
{
    Q_OBJECT

public:
    explicit Configuration(QObject *parent);

    QJsonObject group(qint64 id) const;
    void watch(qint64 id, QObject *receiver, const char *slot);

private:
    WatchedJsonFile m_file;
};

/// Announces the changes of one group.
class GroupWatch : public QObject
{
    Q_OBJECT

public:
    GroupWatch(qint64 id, WatchedJsonFile *file);

signals:
    void changed(qint64 revision, qint64 id);

private:
    qint64 m_revision = 0;
};
