#include "watchedjsonfile.h"

#include "tolmar/files.h"
#include "tolmar/json.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>

WatchedJsonFile::WatchedJsonFile(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_content(tolmar::readJsonFile(m_path))
{
    // Later, because the object may have been made on a pool thread that it is about to leave.
    QMetaObject::invokeMethod(this, &WatchedJsonFile::startWatching, Qt::QueuedConnection);
}

QJsonObject WatchedJsonFile::content() const
{
    const QMutexLocker lock(&m_mutex);
    return m_content;
}

void WatchedJsonFile::startWatching()
{
    auto *watcher = new QFileSystemWatcher({QFileInfo(m_path).path()}, this);
    const auto follow = [this, watcher] {
        // A file that was replaced or has just appeared is not watched yet.
        if (watcher->files().isEmpty() && QFile::exists(m_path))
            watcher->addPath(m_path);
        reload();
    };
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, follow);
    connect(watcher, &QFileSystemWatcher::fileChanged, this, follow);
    follow();
}

void WatchedJsonFile::reload()
{
    const QJsonDocument document = tolmar::parseJson(tolmar::readFile(m_path));
    // Somebody is in the middle of writing it.
    if (!document.isObject() && QFile::exists(m_path))
        return;

    QMutexLocker lock(&m_mutex);
    const QJsonObject before = std::exchange(m_content, document.object());
    lock.unlock();
    if (before != document.object())
        emit changed(before, document.object());
}
