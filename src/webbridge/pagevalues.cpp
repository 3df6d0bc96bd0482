#include "pagevalues.h"

namespace pagevalues {
namespace {

/// The keys of the whole file, whichever group the settings are in.
int keyCount(const orx::KIniSettings &settings)
{
    return orx::KIniSettings(settings.fileName()).allKeys().size();
}

} // namespace

bool store(orx::KIniSettings &settings, const QString &key, const QString &value)
{
    if (key.size() > kMaxLength || value.size() > kMaxLength)
        return false;
    if (!settings.contains(key) && keyCount(settings) >= kMaxKeys)
        return false;
    return settings.store(key, value);
}

} // namespace pagevalues
