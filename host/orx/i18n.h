#pragma once

#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace orx {

namespace i18n {

/// The copies of a file that exist below a "mui" folder: the user's language first, then English,
/// then "default".
QStringList getFilePaths(const QString &muiDir, const QString &relativePath);

} // namespace i18n

class KAppTranslators
{
public:
    /// Installs "NAME.qm" from a "mui" folder for each name.
    void installTranslation(const QString &muiDir, const QStringList &names);

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace orx
