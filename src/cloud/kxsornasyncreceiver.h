#pragma once

#include "idl/sorn_types.h"

#include <QHash>
#include <QObject>

#include <functional>

/// Routes each answer of the cloud service to the callback that waits for it, at most once.
class KxSornAsyncReceiver : public QObject
{
    Q_OBJECT

public:
    /// The result is the record that the call's method answers with, valid during the callback.
    using Callback = std::function<void(bool ok, const void *result)>;

    using QObject::QObject;

    void addCallback(const QString &requestId, Callback callback);

public slots:
    // The cloud service proxy calls these by name, "on" and the result type.
    void onSornIpcResult(bool ok, const QString &requestId, const qlx::sorn::SornIpcResult &result);
    void onGetGroupInfoListResult(bool ok, const QString &requestId,
                                  const qlx::sorn::GetGroupInfoListResult &result);
    void onGetInfoListResult(bool ok, const QString &requestId,
                             const qlx::sorn::GetInfoListResult &result);
    void onRemoveResult(bool ok, const QString &requestId, const qlx::sorn::RemoveResult &result);
    void onDownloadCloudFilesExResult(bool ok, const QString &requestId,
                                      const qlx::sorn::DownloadCloudFilesExResult &result);
    void onKRpcResponse(bool ok, const QString &requestId, const qlx::sorn::KRpcResponse &result);

private:
    void route(bool ok, const QString &requestId, const void *result);

    QHash<QString, Callback> m_pending;
};
