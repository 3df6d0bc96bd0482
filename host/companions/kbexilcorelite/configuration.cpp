#include "configuration.h"

#include "orx/dirs.h"

Configuration::Configuration(QObject *parent)
    : QObject(parent)
    , m_file(orx::dirs::settingsFile("storecore.json"), this)
{}

QJsonObject Configuration::group(qint64 id) const
{
    return m_file.content().value(QString::number(id)).toObject();
}

void Configuration::watch(qint64 id, QObject *receiver, const char *slot)
{
    auto *watch = m_file.findChild<GroupWatch *>(QString::number(id));
    if (!watch)
        watch = new GroupWatch(id, &m_file);
    connect(watch, SIGNAL(changed(qint64, qint64)), receiver, slot, Qt::UniqueConnection);
}

GroupWatch::GroupWatch(qint64 id, WatchedJsonFile *file)
    : QObject(file)
{
    setObjectName(QString::number(id));
    connect(file, &WatchedJsonFile::changed, this,
            [this, id](const QJsonObject &before, const QJsonObject &after) {
                if (before.value(objectName()) != after.value(objectName()))
                    emit changed(++m_revision, id);
            });
}
