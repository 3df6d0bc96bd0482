#pragma once

#include <QVariantMap>

/// One font of the store.
struct OnlineFontInfo
{
    qint64 id = 0;
    /// Of the package, in bytes; 0 when unknown.
    qint64 size = 0;
    float price = 0;
    int viplevel = 0;
    bool vipFont = false;
    bool businessFont = false;
    /// Names the package, the font file and the registry's record.
    QString name;
    /// Of the unpacked font file, in either letter case; empty for no check.
    QString md5;
    QString weightName;
    QString familyName;
    QString downloadKey;
};

/// The font that the arguments of a page's downloadOnlineFont describe.
OnlineFontInfo onlineFontFromArgs(const QVariantMap &args);

/// The folder of the packages that wait to be installed, and of the registry.
QString onlineFontCacheFolder();

/// A path of its own for one download of the package of the font of this name, so that two
/// requests for one font never share a package.
QString newOnlineFontPackagePath(const QString &name);
