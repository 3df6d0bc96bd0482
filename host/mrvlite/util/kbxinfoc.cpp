/*
 * Writes events to the journal and tells what identifies this installation: the ids come from the
 * common settings, the channel and the platform flag from the configuration centre.
 */
#include "kbxinfoc.h"

#include "orx/journal.h"
#include "orx/settings.h"

#include <QUuid>

#include <tuple>

namespace {

/// Empty while it cannot be kept: an id that changed with each event would name no device.
QString persistentId(const QString &key)
{
    orx::KCommonSettings settings;
    if (!settings.contains(key))
        std::ignore = settings.store(key, QUuid::createUuid().toString(QUuid::Id128));
    // The id is read back from the settings instead of being returned as created, so the caller
    // gets what the settings hold, also on the first call.
    return settings.value(key).toString();
}

} // namespace

const KBxInfoC *KBxInfoC::instance()
{
    static const KBxInfoC poster;
    return &poster;
}

void KBxInfoC::postGeneralEvent(const QString &name, const KEventParams &params) const
{
    QJsonObject data;
    for (auto it = params.begin(); it != params.end(); ++it)
        data.insert(it.key(), it.value());
    orx::journal::event(name, data);
}

QString KBxInfoCDetail::getMC()
{
    return orx::kcc::flushRead("product/channel", "linux").toString();
}

QString KBxInfoCDetail::getHdid()
{
    return persistentId("device/hdid");
}

QString KBxInfoCDetail::getUuid()
{
    return persistentId("device/uuid");
}

bool KBxInfoCDetail::isFirebasePlatform()
{
    return orx::kcc::flushRead("product/firebase", false).toBool();
}
