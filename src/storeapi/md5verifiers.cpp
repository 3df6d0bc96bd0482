/*
 * Decides whether a file already on disk can stand for a download, and where a template is saved.
 * inspectExistingFile settles what it can without an MD5 and returns NeedsMd5 for the rest. The
 * two runnables do the slow part on the pool, and each ends its run with one sigVerified. Both get
 * digests through fileMd5, which reads and fills the same writtenfiles records that the quick
 * check consults.
 */
#include "md5verifiers.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/writtenfiles.h"
#include "downloadrequest.h"
#include "mrvlite/util/kxloggerlite.h"
#include "savepaths.h"
#include "tolmar/digest.h"

#include <QFileInfo>

namespace {

constexpr qint64 kMd5SwitchConfigId = 64963;

void logPathChoice(const QString &text)
{
    const QString tag = "KTemplateSavePathMd5Verifier::run";
    KxLoggerLite::writeInfo(tag, tag + ' ' + text);
}

} // namespace

bool isMd5CheckEnabled()
{
    const IKBexilCoreLite *core = getBexilCoreLite();
    // A missing entry falls back to false, so the check stays off until the configuration turns it
    // on.
    return core && core->configValue(kMd5SwitchConfigId, "enable", false).toBool();
}

// The first test that fails decides: a changed file is NotTheAddOns even when its size is wrong
// too.
ExistingFile inspectExistingFile(const QString &path, qint64 size, const QString &md5)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return ExistingFile::Missing;
    if (!writtenfiles::unchanged(path))
        return ExistingFile::NotTheAddOns;
    // Size 0 stands for an unknown size: for a file of 500 bytes, 0 and 500 pass and 600 gives
    // WrongSize.
    if (size != 0 && size != file.size())
        return ExistingFile::WrongSize;
    // Fits also covers a request without an MD5 and a switch that is off, so it does not mean that
    // contents were compared.
    return !md5.isEmpty() && isMd5CheckEnabled() ? ExistingFile::NeedsMd5 : ExistingFile::Fits;
}

QString fileMd5(const QString &path)
{
    // Taken before the read so that the stamps can be compared after it. If the file is rewritten
    // midway, they differ, and the MD5 is returned but not recorded.
    const std::optional<writtenfiles::Record> before = writtenfiles::unchanged(path);
    if (before && !before->md5.isEmpty())
        return before->md5;
    const QString md5 = KBexilUtils::getFileMd5(path);
    // Only when the file did not change while it was read.
    if (const std::optional<writtenfiles::Record> after = writtenfiles::unchanged(path);
        before && after && !md5.isEmpty() && after->stamp == before->stamp) {
        writtenfiles::record(path, md5);
    }
    return md5;
}

void verifyFileMd5(const QString &path, const QString &md5, QObject *context,
                   const std::function<void(bool isWanted)> &then)
{
    auto *verifier = new KBexilPageMd5Verifier(path, md5);
    // Connected before the start, since a quick run could otherwise emit to nobody. The queued
    // connection takes `then` from the pool's thread to that of `context`.
    QObject::connect(verifier, &KBexilPageMd5Verifier::sigVerified, context, then,
                     Qt::QueuedConnection);
    mrvlite::KThreadPool::globalInstance()->start(verifier);
}

KBexilPageMd5Verifier::KBexilPageMd5Verifier(QString filePath, QString targetMd5)
    : m_filePath(std::move(filePath))
    , m_targetMd5(std::move(targetMd5))
{}

void KBexilPageMd5Verifier::run()
{
    // The file is read only when the switch is on and there is a target. The switch is asked again
    // here because it may change while the job waits in the pool.
    const bool match = !isMd5CheckEnabled() || m_targetMd5.isEmpty()
                       || tolmar::sameDigest(fileMd5(m_filePath), m_targetMd5);
    if (!match) {
        const QString tag = "KBexilPageMd5Verifier::run";
        KxLoggerLite::writeInfo(
            tag, QString("%1 filePath:%2 targetMd5:%3 File md5 does not match target md5")
                     .arg(tag, m_filePath, m_targetMd5));
    }
    emit sigVerified(match);
}

KTemplateSavePathMd5Verifier::KTemplateSavePathMd5Verifier(QString defaultPath,
                                                           TemplateRequest request)
    : m_defaultPath(std::move(defaultPath))
    , m_request(std::move(request))
{}

void KTemplateSavePathMd5Verifier::run()
{
    QString savePath = m_defaultPath;
    if (const QString reason = reasonForDefaultPath(); !reason.isEmpty())
        logPathChoice(QString("defaultPath:%1 resource %2").arg(m_defaultPath, reason));
    else
        savePath = chooseNumberedPath();
    logPathChoice("target download path:" + savePath);
    emit sigVerified(savePath);
}

QString KTemplateSavePathMd5Verifier::reasonForDefaultPath() const
{
    // The order of these tests affects only which reason is logged; each one leads to the default
    // path.
    if (!m_request.options.customProps.isEmpty())
        return "need add custom property, the file there is checked before its copy is made";
    if (!isMd5CheckEnabled())
        return "md5 checksum switch off";
    if (m_request.args.md5.isEmpty())
        return "target md5 is empty";
    return {};
}

QString KTemplateSavePathMd5Verifier::chooseNumberedPath() const
{
    const NumberedPaths paths = findNumberedPaths(m_defaultPath);
    logPathChoice(
        QString("current exist maximum numbered document path:%1 next numbered document path:%2")
            .arg(paths.newestExisting, paths.nextFree));
    if (paths.newestExisting.isEmpty())
        return paths.nextFree;

    const kbexilresnetwork::DownloadArgs &wanted = m_request.args;
    const qint64 size = QFileInfo(paths.newestExisting).size();
    // Computed even when the sizes already differ, because reportMismatch sends the local MD5.
    const QString md5 = fileMd5(paths.newestExisting);
    if ((wanted.fileSize == 0 || size == wanted.fileSize) && tolmar::sameDigest(md5, wanted.md5)) {
        logPathChoice(QString("filePath:%1 file md5 match target md5").arg(paths.newestExisting));
        // A copy that the user made is theirs, however alike it may be, and one that was written
        // for another request is that request's.
        const bool isOwn =
            paths.newestExisting == m_defaultPath
                ? writtenfiles::unchanged(paths.newestExisting).has_value()
                : writtenfiles::unchangedFor(paths.newestExisting, recordedRequest(wanted))
                      .has_value();
        // Equal contents are not enough: a match that is not the add-on's own is left alone and
        // the next free path is taken, without a mismatch report.
        return isOwn ? paths.newestExisting : paths.nextFree;
    }

    reportMismatch(md5, size);
    logPathChoice(QString("filePath:%1 targetSize:%2 existFileSize:%3 targetMD5:%4 fileMd5:%5 "
                          "exist file not match")
                      .arg(paths.nextFree, QString::number(wanted.fileSize), QString::number(size),
                           wanted.md5, md5));
    return paths.nextFree;
}

void KTemplateSavePathMd5Verifier::reportMismatch(const QString &localMd5, qint64 localSize) const
{
    // Without an account service the event still goes out, with an empty userid.
    const IKBexilAccountService *account = getBexilAccountService();
    const kbexilresnetwork::DownloadArgs &wanted = m_request.args;
    KBexilUtils::reportEvent("bexilshop_public_md5check",
                             {{"templateid", wanted.resourceId},
                              {"userid", account ? account->userId() : QString()},
                              {"downloadurl", wanted.urls.join('|')},
                              {"servermd5", wanted.md5},
                              {"localmd5", localMd5},
                              {"serversize", QString::number(wanted.fileSize)},
                              {"localsize", QString::number(localSize)}});
}
