#include "settings.h"

#include "dirs.h"

#include <vector>

namespace orx {

KIniSettings::KIniSettings(const QString &path)
    : QSettings(path, IniFormat)
{
    setIniCodec("UTF-8");
}

bool KIniSettings::store(const QString &key, const QVariant &newValue)
{
    return store(QVariantMap{{key, newValue}});
}

bool KIniSettings::store(const QVariantMap &newValues)
{
    // An empty key would stand for the whole group.
    if (!isWritable() || newValues.contains({}))
        return false;
    // Each is taken after the changes before it, so undoing them in reverse order is exact.
    std::vector<std::pair<QString, Snapshot>> before;
    for (auto change = newValues.cbegin(); change != newValues.cend(); ++change) {
        before.emplace_back(change.key(), snapshot(change.key()));
        if (!change.value().isValid())
            remove(change.key());
        else
            setValue(change.key(), change.value());
    }
    sync();
    if (status() != AccessError)
        return true;
    for (auto undo = before.crbegin(); undo != before.crend(); ++undo)
        restore(undo->first, undo->second);
    return false;
}

KIniSettings::Snapshot KIniSettings::snapshot(const QString &key)
{
    Snapshot taken;
    if (contains(key))
        taken.value = value(key);
    beginGroup(key);
    for (const QString &child : allKeys())
        taken.below.insert(child, value(child));
    endGroup();
    return taken;
}

void KIniSettings::restore(const QString &key, const Snapshot &before)
{
    // Removing a key removes the keys below it too, which must stay as they are.
    remove(key);
    if (before.value)
        setValue(key, *before.value);
    for (auto child = before.below.cbegin(); child != before.below.cend(); ++child)
        setValue(key + '/' + child.key(), child.value());
}

KCommonSettings::KCommonSettings()
    : KIniSettings(dirs::settingsFile("common.ini"))
{}

KPluginsSettings::KPluginsSettings()
    : KIniSettings(dirs::settingsFile("plugins.ini"))
{}

kcc::KCCBaseSettings::KCCBaseSettings()
    : KIniSettings(dirs::settingsFile("config.ini"))
{}

QVariant kcc::flushRead(const QString &key, const QVariant &defaultValue)
{
    return KCCBaseSettings().value(key, defaultValue);
}

bool kcmc::support(const QString &feature)
{
    return kcc::flushRead("features/" + feature, false).toBool();
}

} // namespace orx
