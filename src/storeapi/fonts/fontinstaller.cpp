#include "fontinstaller.h"

#include "common/kbexilutils.h"
#include "common/onlinefontfolder.h"
#include "fontregistry.h"
#include "os/fontfaces.h"
#include "tolmar/digest.h"
#include "ziparchive.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr char kUnpackFolderPattern[] = "unpack-*";
/// As newOnlineFontPackagePath names them.
constexpr char kPackagePattern[] = "~{*}-*";

/// The path of the unpacked file; nothing on failure, or when the first entry is a folder.
std::optional<QString> unzipFirstEntry(const QString &archivePath, const QString &folder)
{
    ZipArchiveHandle *archive = zipArchiveOpen(archivePath);
    const auto closeArchive = qScopeGuard([archive] { zipArchiveClose(archive); });
    zipArchiveSetBaseDir(archive, folder);

    ZipEntryInfo summary;
    zipArchiveGetEntry(archive, kZipSummaryIndex, summary);
    ZipEntryInfo entry;
    if (summary.index == 0 || zipArchiveGetEntry(archive, 0, entry) != ZipResult::Ok
        || (entry.attributes & FileAttribute::Directory)
        || zipArchiveExtractEntry(archive, 0, entry.name, kMaxFontFileSize) != ZipResult::Ok) {
        return std::nullopt;
    }
    return folder + '/' + entry.name.replace('\\', '/');
}

bool hasExpectedMd5(const QString &path, const QString &md5)
{
    return md5.isEmpty() || tolmar::sameDigest(md5, KBexilUtils::getFileMd5(path));
}

/// Whether the font file in place is the one that the request asks for.
bool isInstalledAsAsked(const OnlineFontInfo &font)
{
    return hasOnlineFontFile(font.name) && hasExpectedMd5(onlineFontFilePath(font.name), font.md5);
}

/// Never replaces the target, never leaves part of a file there. QFile::rename falls back to
/// copying over a target that another process has just created.
bool moveWithoutReplacing(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot refuse to replace can still refuse to link a name that exists.
    return errno == EINVAL && link(from.constData(), to.constData()) == 0;
}

/// Puts the font file in place: beside nothing, or over a font file that is not the one asked for.
/// Another process may have installed the same font meanwhile; its file is then kept.
bool placeFont(const QString &unpacked, const OnlineFontInfo &font)
{
    const QString target = onlineFontFilePath(font.name);
    return moveWithoutReplacing(unpacked, target) || isInstalledAsAsked(font)
           || ::rename(QFile::encodeName(unpacked).constData(),
                       QFile::encodeName(target).constData())
                  == 0;
}

} // namespace

InstallHold::InstallHold(const QString &path, bool wait)
    : m_handle(open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    m_isHeld = m_handle >= 0 && flock(m_handle, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0;
}

InstallHold::~InstallHold()
{
    if (m_handle >= 0)
        close(m_handle);
}

void sweepInstallLeftovers()
{
    const QDir cache(onlineFontCacheFolder());
    const QStringList names = cache.entryList({kUnpackFolderPattern}, QDir::Dirs | QDir::Hidden);
    for (const QString &name : names) {
        QDir folder(cache.filePath(name));
        if (const InstallHold hold(folder.path(), false); hold.isHeld())
            folder.removeRecursively();
    }
    for (const QString &name : cache.entryList({kPackagePattern}, QDir::Files | QDir::Hidden)) {
        const QString package = cache.filePath(name);
        if (const InstallHold hold(package, false); hold.isHeld())
            QFile::remove(package);
    }
}

FontInstallResult installOnlineFont(const OnlineFontInfo &font, const QString &package,
                                    const std::function<bool()> &isDropped)
{
    const auto deletePackage = qScopeGuard([&package] { QFile::remove(package); });
    // A font placed by an earlier version, which recorded it only afterwards, is recorded now.
    if (isInstalledAsAsked(font))
        return updateOnlineFontRegistry(font) ? FontInstallResult::Installed
                                              : FontInstallResult::NotPlaced;

    // The archive chooses the entry's name, which must not reach the cache's other files.
    const QTemporaryDir folder(onlineFontCacheFolder() + "/unpack-XXXXXX");
    const InstallHold hold(folder.path(), true);
    const std::optional<QString> unpacked =
        folder.isValid() ? unzipFirstEntry(package, folder.path()) : std::nullopt;
    if (!unpacked)
        return FontInstallResult::NotUnpacked;
    if (!hasExpectedMd5(*unpacked, font.md5))
        return FontInstallResult::Md5Mismatch;
    // Without an MD5 this is the only check, and an empty file would pass any other.
    if (!os::isReadableFontFile(*unpacked))
        return FontInstallResult::NotAFont;

    if (isDropped && isDropped())
        return FontInstallResult::NotUnpacked;
    // Recorded first, so that a process killed in between leaves no font that the suite does not
    // know; a record without its file is mended by the next install.
    return updateOnlineFontRegistry(font) && placeFont(*unpacked, font)
               ? FontInstallResult::Installed
               : FontInstallResult::NotPlaced;
}
