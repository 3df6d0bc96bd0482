#pragma once

#include <QSettings>

namespace orx {

/// An INI file in UTF-8.
class KIniSettings : public QSettings
{
public:
    explicit KIniSettings(const QString &path);

    /// Sets the value and writes the file at once; false when that cannot be done.
    bool store(const QString &key, const QVariant &value);
};

/// The user's settings of the whole suite.
class KCommonSettings : public KIniSettings
{
public:
    KCommonSettings();
};

/// The user's settings of the plug-ins, a group each.
class KPluginsSettings : public KIniSettings
{
public:
    KPluginsSettings();
};

namespace kcc {

/// The configuration centre: the values that an administrator may set.
class KCCBaseSettings : public KIniSettings
{
public:
    KCCBaseSettings();
};

/// Reads a configuration-centre value afresh.
QVariant flushRead(const QString &key, const QVariant &defaultValue = {});

} // namespace kcc

namespace kcmc {

/// Whether "features/NAME" is switched on in the configuration centre.
bool support(const QString &feature);

} // namespace kcmc
} // namespace orx
