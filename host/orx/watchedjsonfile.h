#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>

/// The JSON object in a file that may appear, change or go away at any time.
class WatchedJsonFile : public QObject
{
    Q_OBJECT

public:
    WatchedJsonFile(QString path, QObject *parent);

    QString path() const { return m_path; }
    /// Empty while there is no file. Safe on any thread.
    QJsonObject content() const;

    /// Takes up a change now, without waiting for the system's notice.
    void reload();

signals:
    void changed(const QJsonObject &before, const QJsonObject &after);

private:
    void startWatching();

    const QString m_path;
    mutable QMutex m_mutex;
    QJsonObject m_content;
};
