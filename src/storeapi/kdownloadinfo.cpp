#include "kdownloadinfo.h"

#include <QFileInfo>

namespace {

kbexilresnetwork::DownloadArgs withSavePath(kbexilresnetwork::DownloadArgs args, QString path)
{
    args.savePath = std::move(path);
    return args;
}

} // namespace

KDownloadInfo::KDownloadInfo(QObject *parent, QString localPath, ResourceType type,
                             const kbexilresnetwork::DownloadArgs &args)
    : KBexilDownloader(withSavePath(args, std::move(localPath)), parent)
    , m_type(type)
{}

bool KDownloadInfo::cancel()
{
    delete m_phase;
    return KBexilDownloader::cancel();
}

QObject *KDownloadInfo::startPhase()
{
    delete m_phase;
    m_phase = new QObject(this);
    return m_phase;
}

bool KDownloadInfo::hasFile() const
{
    return QFileInfo(filePath()).isFile();
}

void KDownloadInfo::setPercent(int percent)
{
    if (percent >= 0)
        m_percent = std::min(percent, kFinishedPercent - 1);
}

void KDownloadInfo::setStatus(TaskStatus status, const QString &message)
{
    m_status = status;
    m_message = message;
}

void KDownloadInfo::finish()
{
    m_percent = kFinishedPercent;
    setStatus(TaskStatus::Finished);
}

void KDownloadInfo::fail(const kbexilresnetwork::DownloadFailInfo &info)
{
    setStatus(TaskStatus::Failed, info.errorMsg);
    m_errCode = info.errCode;
    m_description = info.errDescription;
    m_retryable = info.retryable;
}

void KDownloadInfo::refuse(TaskStatus status, const kbexilresnetwork::DownloadFailInfo &info)
{
    m_percent = kFinishedPercent;
    setStatus(status, info.description);
    m_errCode = info.errorCode;
    m_description = info.description;
}

QVariantMap KDownloadInfo::toListItem() const
{
    return {{"id", resourceId()},      {"name", filePath()},   {"percent", m_percent},
            {"status", int(m_status)}, {"errCode", m_errCode}, {"description", m_description},
            {"retryable", m_retryable}};
}
