#pragma once

#include <QSettings>

#include <optional>

namespace orx {

/// An INI file in UTF-8. It is read as QSettings reads, and written only through store(), so that
/// every write is saved at once or not at all.
class KIniSettings : private QSettings
{
public:
    explicit KIniSettings(const QString &path);

    using QSettings::allKeys;
    using QSettings::beginGroup;
    using QSettings::childGroups;
    using QSettings::childKeys;
    using QSettings::contains;
    using QSettings::endGroup;
    using QSettings::fileName;
    using QSettings::group;
    using QSettings::value;

    /// Sets the value and writes the file at once; false when that cannot be done, and then the
    /// value stays as it was, for every reader in this process and in the file.
    [[nodiscard]] bool store(const QString &key, const QVariant &newValue);
    /// The same for several keys at once, all of them or none; an invalid QVariant removes its key
    /// and the keys below it. The keys are relative to the current group.
    [[nodiscard]] bool store(const QVariantMap &newValues);

private:
    /// A key's value and the values below it, as they were before a write.
    struct Snapshot
    {
        std::optional<QVariant> value;
        QVariantMap below;
    };

    Snapshot snapshot(const QString &key);
    /// QSettings keeps a value that it failed to write, for each of its objects on the same file,
    /// and writes it with the next key that it can write.
    void restore(const QString &key, const Snapshot &before);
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
