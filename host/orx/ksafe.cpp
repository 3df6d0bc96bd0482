#include "ksafe.h"

#include "journal.h"
#include "product.h"

#include <QDesktopServices>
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

} // namespace

void exploreTo(const QString &folder)
{
    journal::action("exploreTo", {{"path", folder}});
    // The desktop would open, or even run, anything that is not a folder.
    if (!product::isHalixShelllessMode() && QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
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
