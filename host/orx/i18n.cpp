#include "i18n.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace orx {

QStringList i18n::getFilePaths(const QString &muiDir, const QString &relativePath)
{
    QStringList paths;
    for (const QString &language : QStringList{QLocale().name(), "en_US", "default"}) {
        const QString path = QDir(muiDir).filePath(language + '/' + relativePath);
        if (QFile::exists(path) && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

void KAppTranslators::installTranslation(const QString &muiDir, const QStringList &names)
{
    for (const QString &name : names) {
        const QStringList files = i18n::getFilePaths(muiDir, name + ".qm");
        auto translator = std::make_unique<QTranslator>();
        if (files.isEmpty() || !translator->load(files.first()))
            continue;
        QCoreApplication::installTranslator(translator.get());
        m_translators.push_back(std::move(translator));
    }
}

} // namespace orx
