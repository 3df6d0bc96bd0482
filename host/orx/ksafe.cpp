#include "ksafe.h"

#include "journal.h"
#include "product.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>

namespace orx::ksafe {
namespace {

constexpr QFile::Permissions kExecutable =
    QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;

/// What the desktop would run rather than show; scripts derive from executables.
bool isRunnableType(const QMimeType &type)
{
    static const QStringList runnable{
        "application/x-executable",        "application/x-sharedlib",  "application/x-desktop",
        "application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi",
        "application/x-java-archive",      "application/vnd.appimage", "application/x-shellscript"};
    return std::any_of(runnable.begin(), runnable.end(),
                       [&type](const QString &name) { return type.inherits(name); });
}

bool startsLikeAProgram(const QString &path)
{
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    return start.startsWith("#!")
           || start
                  == "\x7f"
                     "ELF";
}

std::function<void(const QString &)> &refusalListener()
{
    static std::function<void(const QString &)> listener;
    return listener;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("orx::ksafe", text);
}

/// Empty, or why the desktop is not handed the path.
QString refusal(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        return tr("%1 is not there any more.").arg(name);
    if (!mayOpen(path))
        return tr("%1 is not opened from here, because of its type.").arg(name);
    return {};
}

void tell(const QString &words)
{
    journal::log("ksafe", "warning", words);
    if (refusalListener())
        refusalListener()(words);
}

} // namespace

void exploreTo(const QString &folder)
{
    journal::action("exploreTo", {{"path", folder}});
    if (product::isHalixShelllessMode())
        return;
    // The desktop would open, or even run, anything that is not a folder.
    if (const QFileInfo file(folder); file.exists() && !file.isDir())
        tell(tr("%1 is not a folder that can be shown.").arg(QDir::toNativeSeparators(folder)));
    else if (const QString problem = openOnDesktop(QUrl::fromLocalFile(folder)); !problem.isEmpty())
        tell(problem);
}

void setRefusalListener(std::function<void(const QString &)> listener)
{
    refusalListener() = std::move(listener);
}

QString openOnDesktop(const QUrl &url)
{
    if (url.isLocalFile()) {
        if (const QString problem = refusal(url.toLocalFile()); !problem.isEmpty())
            return problem;
    }
    if (QDesktopServices::openUrl(url))
        return {};
    if (!url.isLocalFile())
        return tr("No application on this desktop opens %1.").arg(url.toDisplayString());
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(url.toLocalFile()).isDir())
        return tr("No application on this desktop shows the folder %1.").arg(path);
    return tr("No application on this desktop opens %1.").arg(path);
}

bool mayOpen(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return true;
    if (!file.isFile() || (file.permissions() & kExecutable) || startsLikeAProgram(path))
        return false;
    const QMimeDatabase types;
    return !isRunnableType(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension))
           && !isRunnableType(types.mimeTypeForFile(file, QMimeDatabase::MatchContent));
}

bool KProcess::checkUrl(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty()
           && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

} // namespace orx::ksafe
