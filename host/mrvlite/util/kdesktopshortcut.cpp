#include "kdesktopshortcut.h"

#include "orx/dirs.h"
#include "orx/journal.h"
#include "tolmar/files.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

using Link = KDesktopShortcut::Link;

// The standard keys cannot hold every text. These do, percent-encoded, and mark a launcher as ours.
constexpr char kTargetKey[] = "X-Halix-Target";
constexpr char kArgumentsKey[] = "X-Halix-Arguments";
constexpr char kIconKey[] = "X-Halix-Icon";

QString &storeUrl()
{
    static QString url;
    return url;
}

QString launcherPath(const QString &folder, const QString &name)
{
    return QString("%1/%2.desktop").arg(folder, name);
}

bool isControlCharacter(QChar character)
{
    return character.category() == QChar::Other_Control || character == QChar::LineSeparator
           || character == QChar::ParagraphSeparator;
}

QByteArray standardLine(const char *key, QString value)
{
    // No regular expression: it would find nothing in a text with half a surrogate pair.
    std::replace_if(value.begin(), value.end(), isControlCharacter, QChar(' '));
    value.replace('\\', R"(\\)");
    return value.isEmpty() ? QByteArray() : key + ('=' + value.toUtf8() + '\n');
}

QByteArray exactLine(const char *key, const QString &value)
{
    return key + ('=' + QUrl::toPercentEncoding(value, "/=") + '\n');
}

QString quotedWord(QString word)
{
    for (const QChar special : {'\\', '"', '`', '$'})
        word.replace(special, QString('\\') + special);
    return '"' + word.replace('%', "%%") + '"';
}

QString commandLine(const Link &link)
{
    QStringList words{link.target, "--profile", orx::dirs::profile()};
    if (!storeUrl().isEmpty())
        words += {"--store", storeUrl()};

    // The arguments come from a web page, which must not choose the store that the shell trusts.
    const QStringList arguments = QProcess::splitCommand(link.arguments);
    if (std::any_of(arguments.begin(), arguments.end(),
                    [](const QString &word) { return word.startsWith('-'); })) {
        words += "--";
    }
    words += arguments;

    std::transform(words.begin(), words.end(), words.begin(), quotedWord);
    return words.join(' ');
}

QByteArray launcherText(const Link &link, const QString &name)
{
    return "[Desktop Entry]\nType=Application\nTerminal=false\n" + standardLine("Name", name)
           + standardLine("Comment", link.description) + standardLine("Exec", commandLine(link))
           + standardLine("Path", link.workingDir)
           + standardLine("Icon", QFileInfo(link.iconPath).absoluteFilePath())
           + exactLine(kTargetKey, link.target) + exactLine(kArgumentsKey, link.arguments)
           + exactLine(kIconKey, link.iconPath);
}

/// Nothing unless the file is a launcher of ours.
std::optional<Link> readLauncher(const QString &path)
{
    if (const QFileInfo file(path); !file.isFile() || file.isSymLink())
        return std::nullopt;

    QHash<QByteArray, QString> values;
    const QByteArrayList lines = tolmar::readFile(path).split('\n');
    for (const QByteArray &line : lines) {
        const int equals = line.indexOf('=');
        const QByteArray bytes = QByteArray::fromPercentEncoding(line.mid(equals + 1));
        values.insert(line.left(equals), QString::fromUtf8(bytes.constData(), bytes.size()));
    }
    if (!values.contains(kArgumentsKey))
        return std::nullopt;

    Link link;
    link.target = values.value(kTargetKey);
    link.arguments = values.value(kArgumentsKey);
    link.iconPath = values.value(kIconKey);
    return link;
}

} // namespace

std::optional<KDesktopShortcut::AppLaunch>
KDesktopShortcut::parseAppLaunch(const QStringList &words)
{
    QMap<QString, QString> values;
    for (const QString &word : words)
        values.insert(word.section('=', 0, 0), word.section('=', 1));
    if (!values.contains("/run_app") || values.value("/app_id").isEmpty())
        return std::nullopt;
    return AppLaunch{values.value("/app_id"), values.value("/app_params"), values.value("/src")};
}

QStringList KDesktopShortcut::desktopLauncherArguments()
{
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    QStringList arguments;
    for (const QString &name : desktop.entryList({"*.desktop"}, QDir::Files)) {
        if (const std::optional<Link> link = readLauncher(desktop.filePath(name)))
            arguments.append(link->arguments);
    }
    return arguments;
}

QString KDesktopShortcut::desktopLauncherPath(const QString &name)
{
    if (!tolmar::isSinglePathElement(name))
        return {};
    return launcherPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), name);
}

void KDesktopShortcut::setStoreUrl(const QString &url)
{
    storeUrl() = url;
}

bool KDesktopShortcut::createDesktopShortCut(const Link &link, const QString &linkPath,
                                             const tolmar::JudgedTarget &judged, QString &error)
{
    const QFileInfo linkFile(linkPath);
    const QString path = launcherPath(linkFile.path(), linkFile.completeBaseName());
    // Written beside it under a name that no desktop takes for a launcher. Desktops start only
    // launchers that are executable.
    QTemporaryFile file(linkFile.path() + "/.launcher-XXXXXX");
    const QByteArray text = launcherText(link, linkFile.completeBaseName());
    if (!QDir().mkpath(linkFile.path()) || !file.open() || file.write(text) != text.size()
        || !file.flush() || !file.setPermissions(file.permissions() | QFile::ExeOwner)) {
        error = QString("%1 cannot be written").arg(path);
        return false;
    }
    switch (tolmar::placeAsJudged(file.fileName(), path, judged)) {
    case tolmar::Placing::Done:
        file.setAutoRemove(false);
        break;
    case tolmar::Placing::TargetChanged:
        error = QString("%1 belongs to another program").arg(path);
        return false;
    case tolmar::Placing::Failed:
        error = QString("%1 cannot be written").arg(path);
        return false;
    }
    orx::journal::action("createDesktopShortCut", {{"path", path}});
    return true;
}

bool KDesktopShortcut::resolveDesktopShortcut(const QString &name, Link &link, QString &error)
{
    const std::optional<Link> found = readLauncher(desktopLauncherPath(name));
    if (found)
        link = *found;
    else
        error = "shortcut not found";
    return found.has_value();
}

bool KDesktopShortcut::deleteDesktopShortcut(const QString &name)
{
    const QString path = desktopLauncherPath(name);
    if (!readLauncher(path) || !QFile::remove(path))
        return false;
    orx::journal::action("deleteDesktopShortcut", {{"path", path}});
    return true;
}
