#include "kbexildownloader.h"

#include "common/moduleidentity.h"
#include "mrvlite/net/kbexilresnetworksdk.h"
#include "mrvlite/util/kxloggerlite.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QPointer>

using namespace kbexilresnetwork;

namespace {

bool isAlreadyDownloaded(const DownloadArgs &args)
{
    const bool wantsCheckedFile = args.checkFlag && !args.md5.isEmpty() && args.fileSize != 0;
    return !wantsCheckedFile && QFileInfo(args.savePath).isFile();
}

QString alreadyDownloadedTaskId(const DownloadArgs &args)
{
    const QString identity =
        args.category + args.resourceId + args.reservedText1 + args.reservedText2 + args.savePath;
    return QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Md5).toHex();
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
    m_args.fileName = fileName;
    m_args.mode = mode;

    if (isAlreadyDownloaded(m_args)) {
        m_taskId = alreadyDownloadedTaskId(m_args);
        QMetaObject::invokeMethod(this, &KBexilDownloader::onAlreadyDownload, Qt::QueuedConnection);
    } else {
        m_taskId = startDownload();
    }
    return m_taskId;
}

bool KBexilDownloader::cancel()
{
    KBexilResNetworkSDK *sdk = KBexilResNetworkSDK::getInstance();
    return m_taskId.isEmpty() || (sdk && sdk->cancelDownload(m_taskId));
}

QString KBexilDownloader::startDownload()
{
    KBexilResNetworkSDK *sdk = KBexilResNetworkSDK::getInstance();
    if (!sdk)
        return {};
    const QPointer<KBexilDownloader> self(this);
    return sdk->startDownload(
        m_args,
        [self](const QString &id, const DownloadSuccessInfo &info) {
            if (self)
                emit self->onSuccess(id, info.savePath);
        },
        [self](const QString &id, int percent) {
            if (self)
                emit self->onProgress(id, percent);
        },
        [self](const QString &id, const DownloadFailInfo &info) {
            if (self)
                emit self->onError(id, info);
        });
}
