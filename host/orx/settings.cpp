#include "settings.h"

#include "dirs.h"

namespace orx {

KIniSettings::KIniSettings(const QString &path)
    : QSettings(path, IniFormat)
{
    setIniCodec("UTF-8");
}

bool KIniSettings::store(const QString &key, const QVariant &value)
{
    setValue(key, value);
    sync();
    return status() != AccessError;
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
