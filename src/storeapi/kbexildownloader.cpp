#include "kbexildownloader.h"

#include "common/moduleidentity.h"
#include "common/writtenfiles.h"
#include "downloadrequest.h"
#include "md5verifiers.h"
#include "mrvlite/net/kbexilresnetworksdk.h"
#include "mrvlite/util/kxloggerlite.h"

#include <QPointer>
#include <QUuid>

using namespace kbexilresnetwork;

namespace {

/// The request's own wish to have the file fetched whatever lies at its path.
bool wantsFreshFile(const DownloadArgs &args)
{
    return args.checkFlag && !args.md5.isEmpty() && args.fileSize != 0;
}

/// Of the same form as the SDK's: 32 hexadecimal digits. Every task that takes a file from disk
/// has one of its own, so that signals never reach another task of the same file.
QString newTaskIdForFileOnDisk()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

KBexilDownloader::KBexilDownloader(DownloadArgs args, QObject *parent)
    : QObject(parent)
    , m_args(std::move(args))
{
    if (m_args.moduleName.isEmpty())
        m_args.moduleName = GetSelfModuleName();
    if (m_args.moduleVersion.isEmpty())
        m_args.moduleVersion = GetSelfModuleVersion();
    if (m_args.timeout < 1)
        m_args.timeout = kDefaultTimeoutMs;
}

QString KBexilDownloader::download(const QStringList &urls, const QString &savePath,
                                   DownloadMode mode, const QString &fileName)
{
    KxLoggerLite::writeInfo("KBexilDownloader", "download() called");
    m_args.urls = urls;
    m_args.savePath = savePath;
    m_requestedPath = savePath;
    if (!fileName.isEmpty())
        m_args.fileName = fileName;
    m_args.mode = mode;

    if (savePath.isEmpty()) {
        refuse();
        return m_taskId;
    }
    if (!wantsFreshFile(m_args)) {
        if (const QString taskId = takeExistingFile(); !taskId.isEmpty())
            return taskId;
    }
    startTransfer();
    return m_taskId;
}

QString KBexilDownloader::takeExistingFile()
{
    // In the other modes the MD5 is that of something inside the file.
    const QString md5 = m_args.mode == DownloadMode::Verified ? m_args.md5 : QString();
    const ExistingFile file = inspectExistingFile(m_args.savePath, m_args.fileSize, md5);
    if (file == ExistingFile::Missing || file == ExistingFile::NotTheAddOns
        || file == ExistingFile::WrongSize)
        return {};

    // A numbered file that is taken after the checks of another keeps the id that was answered.
    if (m_taskId.isEmpty())
        m_taskId = newTaskIdForFileOnDisk();
    if (file == ExistingFile::Fits) {
        QMetaObject::invokeMethod(this, &KBexilDownloader::onAlreadyDownload, Qt::QueuedConnection);
    } else {
        verifyFileMd5(m_args.savePath, md5, this, [this](bool isWanted) {
            if (m_isCancelled)
                return;
            if (isWanted)
                onAlreadyDownload();
            else
                startTransfer();
        });
    }
    return m_taskId;
}

DownloadFailInfo KBexilDownloader::refusal(const QString &reason)
{
    DownloadFailInfo info;
    info.errorCode = info.errCode = WriteFailure;
    info.description = info.errDescription =
        !reason.isEmpty() ? reason
                          : "A page may not have this file written: its name is not of the kind "
                            "that it asked for, or its folder is not one that the user chose";
    info.errorMsg = info.description;
    return info;
}

void KBexilDownloader::refuse()
{
    // One of its own too, though it takes no file.
    m_taskId = newTaskIdForFileOnDisk();
    QMetaObject::invokeMethod(
        this,
        [this, info = refusal()] {
            if (!m_isCancelled)
                emit onError(m_taskId, info);
        },
        Qt::QueuedConnection);
}

bool KBexilDownloader::cancel()
{
    m_isCancelled = true;
    KBexilResNetworkSDK *sdk = KBexilResNetworkSDK::getInstance();
    return m_transferId.isEmpty() || (sdk && sdk->cancelDownload(m_transferId));
}

void KBexilDownloader::onAlreadyDownload()
{
    if (!m_isCancelled)
        emit onSuccess(m_taskId, m_args.savePath);
}

void KBexilDownloader::startTransfer()
{
    const QString request = recordedRequest(m_args);
    const writtenfiles::Target target = writtenfiles::replaceableTarget(m_args.savePath, request);
    m_args.judged = target.judged;
    if (target.path != m_args.savePath) {
        // The file there is the user's; one of the add-on's under a numbered name may do.
        m_args.savePath = target.path;
        if (!wantsFreshFile(m_args) && !takeExistingFile().isEmpty())
            return;
    }
    KBexilResNetworkSDK *sdk = KBexilResNetworkSDK::getInstance();
    if (!sdk)
        return;
    const QPointer<KBexilDownloader> self(this);
    m_transferId = sdk->startDownload(
        m_args,
        [self, request](const QString &, const DownloadSuccessInfo &info) {
            writtenfiles::record(info.savePath, info.md5, request);
            if (self)
                emit self->onSuccess(self->m_taskId, info.savePath);
        },
        [self](const QString &, int percent) {
            if (self)
                emit self->onProgress(self->m_taskId, percent);
        },
        [self, request, path = m_args.savePath](const QString &, const DownloadFailInfo &info) {
            if (!self)
                return;
            // Another task of the same request has just put the very same file there.
            if (writtenfiles::holdsFileFor(path, info.unplacedSize, info.unplacedMd5, request))
                emit self->onSuccess(self->m_taskId, path);
            else
                emit self->onError(self->m_taskId, info);
        });
    if (m_taskId.isEmpty())
        m_taskId = m_transferId;
}
