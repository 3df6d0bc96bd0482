#include "settings.h"

#include "dirs.h"

namespace orx {

KIniSettings::KIniSettings(const QString &path)
    : QSettings(path, IniFormat)
{
    setIniCodec("UTF-8");
}

bool KIniSettings::store(const QString &key, const QVariant &newValue)
{
    if (!isWritable())
        return false;
    const std::optional<QVariant> before = contains(key) ? std::optional(value(key)) : std::nullopt;
    setValue(key, newValue);
    sync();
    if (status() != AccessError)
        return true;
    restore(key, before);
    return false;
}

void KIniSettings::restore(const QString &key, const std::optional<QVariant> &before)
{
    if (before) {
        setValue(key, *before);
        return;
    }
    // Removing a key removes the keys below it too, which must stay as they are.
    QVariantMap below;
    beginGroup(key);
    for (const QString &child : allKeys())
        below.insert(child, value(child));
    endGroup();
    remove(key);
    for (auto child = below.cbegin(); child != below.cend(); ++child)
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
