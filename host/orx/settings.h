#pragma once

#include <QSettings>

#include <optional>

namespace orx {

/// An INI file in UTF-8.
class KIniSettings : public QSettings
{
public:
    explicit KIniSettings(const QString &path);

    /// Sets the value and writes the file at once; false when that cannot be done, and then the
    /// value stays as it was, for every reader in this process and in the file.
    bool store(const QString &key, const QVariant &newValue);

private:
    /// QSettings keeps a value that it failed to write, for each of its objects on the same file,
    /// and writes it with the next key that it can write.
    void restore(const QString &key, const std::optional<QVariant> &before);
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
