#pragma once

#include "support/testing.h"

#include <QFile>
#include <QTemporaryDir>

namespace test {

/// A temporary folder with the process's profile, its user's home ("user/") and an installation
/// ("suite/") whose add-ons are links into the build folder.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Q_DISABLE_COPY_MOVE(Sandbox)

private:
    QTemporaryDir m_root;
};

/// Absolute paths in the sandbox, in the profile, and in the build folder.
QString sandboxPath(const QString &relativePath);
QString profilePath(const QString &relativePath);
QString buildPath(const QString &relativePath);

/// Creates the file's folders and returns its path.
QString writeFile(const QString &path, const QByteArray &bytes);

/// The same, as a file that the add-on downloaded earlier and that is unchanged since.
QString writeOwnFile(const QString &path, const QByteArray &bytes);

/// Keeps a file, or a folder's list of files, read-only for as long as it lives. Root writes
/// whatever the mode says, so for root the file is made immutable as well; isReadOnly() says
/// whether that took.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(QString path);
    ~ReadOnlyFile();
    Q_DISABLE_COPY_MOVE(ReadOnlyFile)

    bool isReadOnly() const { return m_readOnly; }

private:
    const QString m_path;
    const QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
    bool m_readOnly = false;
};

/// Makes an add-on absent. Only works before it is loaded.
void hideAddOn(const QString &name);

// Each writes a file of the profile's settings, and has the host read it.
void setApps(const QByteArray &json);
void setPlugins(const QByteArray &json);
void setDeployment(const QByteArray &json);
void setConfig(const QString &key, const QVariant &value);

// The store core reads these when it loads, and notices later changes soon after.
void setStoreCoreConfig(const QByteArray &json);
void signIn(const QString &userId = "u1", const QString &cookies = "a=1;b=2");

/// The data of the journal's entries of one kind and name, oldest first.
QJsonArray events(const QString &name);
QJsonArray actions(const QString &name);
/// The first file of each action of a file operation, such as "notifyOpenFiles", oldest first.
QStringList openedFiles(const QString &operation);
/// The texts of the log lines with this tag; only those of one level when it is given.
QStringList logLines(const QString &tag, const QString &level = {});

} // namespace test
