#include "kxsornasyncreceiver.h"

void KxSornAsyncReceiver::addCallback(const QString &requestId, Callback callback)
{
    m_pending[requestId] = std::move(callback);
}

void KxSornAsyncReceiver::onSornIpcResult(bool ok, const QString &requestId,
                                          const qlx::sorn::SornIpcResult &result)
{
    route(ok, requestId, &result);
}

void KxSornAsyncReceiver::onGetGroupInfoListResult(bool ok, const QString &requestId,
                                                   const qlx::sorn::GetGroupInfoListResult &result)
{
    route(ok, requestId, &result);
}

void KxSornAsyncReceiver::onGetInfoListResult(bool ok, const QString &requestId,
                                              const qlx::sorn::GetInfoListResult &result)
{
    route(ok, requestId, &result);
}

void KxSornAsyncReceiver::onRemoveResult(bool ok, const QString &requestId,
                                         const qlx::sorn::RemoveResult &result)
{
    route(ok, requestId, &result);
}

void KxSornAsyncReceiver::onDownloadCloudFilesExResult(
    bool ok, const QString &requestId, const qlx::sorn::DownloadCloudFilesExResult &result)
{
    route(ok, requestId, &result);
}

void KxSornAsyncReceiver::onKRpcResponse(bool ok, const QString &requestId,
                                         const qlx::sorn::KRpcResponse &result)
{
    route(ok, requestId, &result);
}

void KxSornAsyncReceiver::route(bool ok, const QString &requestId, const void *result)
{
    if (requestId.isEmpty())
        return;
    if (const Callback callback = m_pending.take(requestId))
        callback(ok, result);
}
