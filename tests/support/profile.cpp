/*
 * Builds a throwaway home, suite and profile, points the process at them, and lets tests write
 * settings and read the journal there. The path helpers start from the profile given to orx::dirs,
 * so a Sandbox has to exist before they are used. A setter writes its file first and then, where
 * the host is to take it up at once, calls the loader. The journal readers share journalEntries(),
 * which reads the whole file again at each call.
 */
#include "profile.h"

#include "common/writtenfiles.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "orx/journal.h"
#include "orx/pluginconfig.h"
#include "orx/settings.h"
#include "tolmar/files.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace test {
namespace {

void useHome(const QString &home)
{
    QDir().mkpath(home + "/Desktop");
    QDir().mkpath(home + "/run");
    // The XDG specification wants the runtime folder to be open to its owner alone, and Qt checks
    // that.
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/run").toUtf8());
    // Without these variables the XDG defaults apply, such as .config below HOME, which lie in the
    // sandbox. Values inherited from the real user would lead out of it.
    for (const char *name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qunsetenv(name);
}

void install(const QString &suite)
{
    QDir().mkpath(suite + "/addons");
    const QFileInfoList addOns = QDir(buildPath("addons")).entryInfoList({"[a-z]*"}, QDir::Dirs);
    for (const QFileInfo &addOn : addOns)
        QFile::link(addOn.filePath(), suite + "/addons/" + addOn.fileName());
}

// Each line of the journal is a JSON object of its own. The empty piece after the last line break
// parses to an empty object, which has no kind and so matches nothing.
QJsonArray journalEntries(const QString &kind, const QString &name)
{
    QJsonArray entries;
    const QByteArrayList lines = tolmar::readFile(orx::journal::filePath()).split('\n');
    for (const QByteArray &line : lines) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry["kind"] == kind && entry["name"] == name)
            entries.append(entry["data"]);
    }
    return entries;
}

} // namespace

Sandbox::Sandbox()
{
    useHome(m_root.filePath("user"));
    install(m_root.filePath("suite"));
    if (!orx::dirs::init(m_root.filePath("profile"), m_root.filePath("suite"))
        || !orx::deployment::load()) {
        // Aborts the process, because no test can go on without a profile.
        qFatal("cannot set up a profile in %s", qPrintable(m_root.path()));
    }
}

Sandbox::~Sandbox()
{
    // Before the folder goes, so that no write of the record makes it again.
    writtenfiles::flush();
}

QString sandboxPath(const QString &relativePath)
{
    // Works because the profile lies directly below the root: "suite/bin" becomes
    // ROOT/profile/../suite/bin, which is cleaned to ROOT/suite/bin.
    return QDir::cleanPath(profilePath("../" + relativePath));
}

QString profilePath(const QString &relativePath)
{
    return orx::dirs::profile() + '/' + relativePath;
}

QString buildPath(const QString &relativePath)
{
    return HALIX_BUILD_DIR "/" + relativePath;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(tolmar::replaceFile(path, bytes)) << path;
    return path;
}

QString writeOwnFile(const QString &path, const QByteArray &bytes)
{
    writeFile(path, bytes);
    // The record pairs the path with the MD5 of the content, in hex. It must be made from the same
    // bytes that were written, or the file would count as changed.
    writtenfiles::record(path, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    // A shell that the test starts next reads the record from the disk.
    writtenfiles::flush();
    return path;
}

namespace {

/// Sets or clears the file's immutable attribute; false when the file system or the user cannot.
bool setImmutable(const QString &path, bool immutable)
{
    // Reading is enough for both requests, and an immutable file cannot be opened for writing, so
    // clearing the attribute depends on it.
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    int flags = 0;
    // The present flags are read first, so that the file's other attributes survive.
    bool done = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // Skipped when reading failed: flags would then hold no real attributes, and setting them
    // could clear some.
    done = done && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    close(file);
    return done;
}

} // namespace

// The old permissions are read through m_path, since the argument has been moved from by then.
// That needs m_path to be declared before m_permissions.
ReadOnlyFile::ReadOnlyFile(QString path)
    : m_path(std::move(path))
    , m_permissions(QFile::permissions(m_path))
{
    // A folder stays open to be searched.
    const QFileDevice::Permissions readOnly =
        QFileInfo(m_path).isDir() ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther
                                  : QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(m_path, readOnly);
    // The mode is set before the attribute, because an immutable file refuses a change of mode.
    m_immutable = geteuid() == 0 && setImmutable(m_path, true);
    // For root the mode alone means nothing. On a file system without the attribute, root
    // therefore gets false here, and another user gets true.
    m_readOnly = QFile::exists(m_path) && (m_immutable || geteuid() != 0);
}

ReadOnlyFile::~ReadOnlyFile()
{
    // The attribute has to go first, or the old permissions could not be put back.
    if (m_immutable)
        setImmutable(m_path, false);
    QFile::setPermissions(m_path, m_permissions);
}

void hideAddOn(const QString &name)
{
    EXPECT_TRUE(QFile::remove(orx::pluginconfig::getPluginPath(name))) << name;
}

void setApps(const QByteArray &json)
{
    writeFile(orx::dirs::settingsFile("apps.json"), json);
    KAppMgr::getInstance()->loadList();
}

void setPlugins(const QByteArray &json)
{
    writeFile(orx::dirs::settingsFile("pluginlist.json"), json);
    KPluginManager::getInstance()->loadList();
}

void setDeployment(const QByteArray &json)
{
    writeFile(orx::deployment::filePath(), json);
    EXPECT_TRUE(orx::deployment::load());
}

void setConfig(const QString &key, const QVariant &value)
{
    EXPECT_TRUE(orx::kcc::KCCBaseSettings().store(key, value)) << key.toStdString();
}

void setStoreCoreConfig(const QByteArray &json)
{
    writeFile(orx::dirs::settingsFile("storecore.json"), json);
}

void signIn(const QString &userId, const QString &cookies)
{
    // The file is written whole, so a later call replaces the earlier user and cookies.
    writeFile(orx::dirs::settingsFile("account.json"),
              QJsonDocument(QJsonObject{{"userId", userId}, {"cookies", cookies}}).toJson());
}

QJsonArray events(const QString &name)
{
    return journalEntries("event", name);
}

QJsonArray actions(const QString &name)
{
    return journalEntries("action", name);
}

QStringList openedFiles(const QString &operation)
{
    QStringList files;
    const QJsonArray calls = actions(operation);
    // An action without files adds an empty string, so the list keeps one element for each action.
    for (const QJsonValue &call : calls)
        files.append(call["files"][0].toString());
    return files;
}

// A log entry has its tag as the journal name, while the level and the text are in its data.
QStringList logLines(const QString &tag, const QString &level)
{
    QStringList texts;
    const QJsonArray entries = journalEntries("log", tag);
    for (const QJsonValue &entry : entries) {
        if (level.isEmpty() || entry["level"] == level)
            texts.append(entry["text"].toString());
    }
    return texts;
}

} // namespace test
