#pragma once

#include "mrvlite/net/knetworkaccessmanager.h"

using TASKID = qint64;

class KDownloadParams
{
public:
    enum class Priority { Low = 0, Normal = 1, High = 2 };

    void setUrl(const QString &url) { m_request.setUrl(url); }
    void setPriority(Priority priority);

    const QNetworkRequest &request() const { return m_request; }

private:
    QNetworkRequest m_request;
};

/// Fetches small answers into memory, in the name of the signed-in user. Lives on the GUI thread.
class KDownloadMgr : public QObject
{
public:
    KDownloadMgr();
    ~KDownloadMgr() override;

    /// Null once the application has shut down.
    static KDownloadMgr *defaultInstance();

    /// The task waits for a KDownloadTask to run it.
    TASKID createTask(const KDownloadParams &params);

private:
    friend class KDownloadTask;

    QNetworkReply *start(TASKID id);

    mrvlite::KNetworkAccessManager m_network;
    QHash<TASKID, KDownloadParams> m_waiting;
    TASKID m_lastId = 0;
};
