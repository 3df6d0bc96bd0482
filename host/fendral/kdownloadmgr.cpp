#include "kdownloadmgr.h"

#include "mrvlite/app/kcoreapplication.h"

namespace {

constexpr int kTimeoutMs = 30000;

} // namespace

void KDownloadParams::setPriority(Priority priority)
{
    m_request.setPriority(priority == Priority::High  ? QNetworkRequest::HighPriority
                          : priority == Priority::Low ? QNetworkRequest::LowPriority
                                                      : QNetworkRequest::NormalPriority);
}

KDownloadMgr::KDownloadMgr()
{
    m_network.jar()->enableAccountCookies();
    m_network.setTransferTimeout(kTimeoutMs);
}

KDownloadMgr::~KDownloadMgr()
{
    // The tasks' replies must not outlive their network manager.
    qDeleteAll(QObjectList(children()));
}

KDownloadMgr *KDownloadMgr::defaultInstance()
{
    return applicationService<KDownloadMgr>();
}

TASKID KDownloadMgr::createTask(const KDownloadParams &params)
{
    m_waiting.insert(++m_lastId, params);
    return m_lastId;
}

QNetworkReply *KDownloadMgr::start(TASKID id)
{
    return m_network.get(m_waiting.take(id).request());
}
