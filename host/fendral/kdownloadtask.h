#pragma once

#include "kdownloadmgr.h"

struct KDownloadErrorInfo
{
    int code = 0; ///< a QNetworkReply::NetworkError
    QString text;
};

struct KDownloadResponse
{
    QByteArray body;
};

/// Runs one task of the default manager, which deletes this object at shutdown if nobody has by
/// then. Deleting it stops the task.
class KDownloadTask : public QObject
{
    Q_OBJECT

public:
    void attach(TASKID id);
    /// Exactly one of the two signals follows, later.
    void run();

    const KDownloadResponse &response() const { return m_response; }

signals:
    void onSuccess(TASKID id, const QString &url);
    void onError(TASKID id, const KDownloadErrorInfo &error);

private:
    TASKID m_id = 0;
    KDownloadResponse m_response;
};
