#include "kdownloadtask.h"

#include <QNetworkReply>

void KDownloadTask::attach(TASKID id)
{
    m_id = id;
    setParent(KDownloadMgr::defaultInstance());
}

void KDownloadTask::run()
{
    QNetworkReply *reply = KDownloadMgr::defaultInstance()->start(m_id);
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply->error() != QNetworkReply::NoError) {
            emit onError(m_id, {reply->error(), reply->errorString()});
            return;
        }
        m_response.body = reply->readAll();
        emit onSuccess(m_id, reply->url().toString());
    });
}
