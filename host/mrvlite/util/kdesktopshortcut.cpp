/*
 * Writes, reads and deletes freedesktop launchers that serve as desktop shortcuts. The target,
 * arguments and icon are stored twice: in the standard keys, adapted to what the format can hold,
 * and percent-encoded in keys of its own, from which they are read back unchanged. Those keys also
 * tell these launchers from others, so resolving, listing and deleting all start by reading the
 * file. The store address is shared by the whole process and must be set before a launcher is
 * created, because it goes into the command line at that moment.
 */
#include "kdesktopshortcut.h"

#include "orx/dirs.h"
#include "orx/journal.h"
#include "tolmar/files.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

using Link = KDesktopShortcut::Link;

// The standard keys cannot hold every text. These do, percent-encoded, and mark a launcher as ours.
constexpr char kTargetKey[] = "X-Halix-Target";
constexpr char kArgumentsKey[] = "X-Halix-Arguments";
constexpr char kIconKey[] = "X-Halix-Icon";
constexpr char kProfileKey[] = "X-Halix-Profile";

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

// A line break inside a value would end the line and let the rest pass for another key, so each
// control character becomes a space. Backslashes are doubled because the format reads them as
// escapes.
QByteArray standardValue(QString value)
{
    // No regular expression: it would find nothing in a text with half a surrogate pair.
    std::replace_if(value.begin(), value.end(), isControlCharacter, QChar(' '));
    return value.replace('\\', R"(\\)").toUtf8();
}

QByteArray standardLine(const char *key, const QString &value)
{
    // The parentheses matter: key + '=' alone would be arithmetic on a pointer. An empty value
    // leaves the key out altogether.
    return value.isEmpty() ? QByteArray() : key + ('=' + standardValue(value) + '\n');
}

// Unlike a standard line, this one is written for an empty value too, since the presence of the
// arguments key is what marks a launcher as ours.
QByteArray exactLine(const char *key, const QString &value)
{
    return key + ('=' + QUrl::toPercentEncoding(value, "/=") + '\n');
}

QString quotedWord(QString word)
{
    // The backslash must come first, or it would double the ones put before the other characters:
    // a"b becomes "a\"b". A percent sign is doubled because a single one starts a field code.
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
    // With the arguments a --store b, the line ends in the words -- a --store b; by convention,
    // nothing after the bare -- is an option.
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
           + exactLine(kIconKey, link.iconPath) + exactLine(kProfileKey, orx::dirs::profile());
}

QString exactValue(const QByteArray &line)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(line);
    // With the size given, the text does not end at a null character that was decoded from %00.
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

struct Launcher
{
    Link link;
    /// Whether it starts the shell on this process's profile rather than on another of the user's.
    bool onThisProfile = false;
};

/// A launcher written before launchers named their profile says it in its command line only.
bool startsOnThisProfile(const QHash<QByteArray, QByteArray> &lines)
{
    if (lines.contains(kProfileKey))
        return exactValue(lines.value(kProfileKey)) == orx::dirs::profile();
    // The words are compared as they stand in the file, quoted and escaped. The blanks around them
    // rule out partial matches, and the one added to the line allows a match at its end.
    const QString words = quotedWord("--profile") + ' ' + quotedWord(orx::dirs::profile());
    return (lines.value("Exec") + ' ').contains(' ' + standardValue(words) + ' ');
}

/// Nothing unless the file is a launcher of ours.
std::optional<Launcher> readLauncher(const QString &path)
{
    // isFile() follows symbolic links, so a link to a launcher has to be refused separately.
    if (const QFileInfo file(path); !file.isFile() || file.isSymLink())
        return std::nullopt;

    QHash<QByteArray, QByteArray> lines;
    for (const QByteArray &line : tolmar::readFile(path).split('\n')) {
        const int equals = line.indexOf('=');
        // Only the first equals sign splits: a=b=c gives the key a with the value b=c. Of two
        // lines with the same key, the later one counts.
        lines.insert(line.left(equals), line.mid(equals + 1));
    }
    if (!lines.contains(kArgumentsKey))
        return std::nullopt;

    Launcher launcher;
    launcher.link.target = exactValue(lines.value(kTargetKey));
    launcher.link.arguments = exactValue(lines.value(kArgumentsKey));
    launcher.link.iconPath = exactValue(lines.value(kIconKey));
    launcher.onThisProfile = startsOnThisProfile(lines);
    return launcher;
}

} // namespace

std::optional<KDesktopShortcut::AppLaunch>
KDesktopShortcut::parseAppLaunch(const QStringList &words)
{
    QMap<QString, QString> values;
    // The word /app_params=x=1 gives the key /app_params and the value x=1. A bare /run_app has an
    // empty value, hence the test with contains() below.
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
        const std::optional<Launcher> launcher = readLauncher(desktop.filePath(name));
        if (launcher && launcher->onThisProfile)
            arguments.append(launcher->link.arguments);
    }
    return arguments;
}

QString KDesktopShortcut::desktopLauncherPath(const QString &name)
{
    // The empty path names no file, so resolving or deleting a shortcut by such a name fails as
    // well.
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
    // Only the last suffix is dropped: my.app.lnk becomes my.app.desktop.
    const QString path = launcherPath(linkFile.path(), linkFile.completeBaseName());
    // Desktops start only launchers that are executable.
    const QByteArray text = launcherText(link, linkFile.completeBaseName());
    const tolmar::Placing placing = QDir().mkpath(linkFile.path())
                                        ? tolmar::writeAsJudged(path, text, judged, QFile::ExeOwner)
                                        : tolmar::Placing::Failed;
    switch (placing) {
    case tolmar::Placing::Done:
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
    // A launcher for another profile is resolved too. On success the link is replaced whole, so
    // its working folder and description come back empty; on failure it keeps what it held.
    const std::optional<Launcher> found = readLauncher(desktopLauncherPath(name));
    if (found)
        link = found->link;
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
