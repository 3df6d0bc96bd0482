#include "khalixbexillibrarypagejsapi.h"

using kbexilresnetwork::DownloadFailInfo;

namespace {

constexpr char kProgressEvent[] = "updateDownloadPercent";
constexpr char kCompleteEvent[] = "downloadComplete";
constexpr char kFailedEvent[] = "downloadFailed";

QVariantMap progressPayload(const QString &id, int percent)
{
    return {{"id", id}, {"progress", float(percent) / KDownloadInfo::kFinishedPercent}};
}

QVariantMap failurePayload(const QString &id, const DownloadFailInfo &info)
{
    return {{"id", id},
            {"errorCode", int(info.errorCode)},
            {"httpStatusCode", info.httpStatusCode},
            {"description", info.description}};
}

} // namespace

void KHalixBexilLibraryPageJSAPI::notifyDownloadStart(const QVariantMap &args)
{
    pushDownloadEvent("downloadStart", args);
}

void KHalixBexilLibraryPageJSAPI::notifyDownloadProgress(const QString &id, int percent)
{
    pushDownloadEvent(kProgressEvent, progressPayload(id, percent));
}

void KHalixBexilLibraryPageJSAPI::notifyDownloadComplete(const QString &id, const QString &savePath,
                                                         ResourceType type,
                                                         bool showDownloadHistory)
{
    pushDownloadEvent(kCompleteEvent, {{"id", id},
                                       {"savePath", savePath},
                                       {"downLoadType", int(type)},
                                       {"showDownloadHistory", showDownloadHistory}});
}

void KHalixBexilLibraryPageJSAPI::notifyDownloadFailed(const QString &id,
                                                       const DownloadFailInfo &info)
{
    QVariantMap payload = failurePayload(id, info);
    payload.insert("url", info.url);
    pushDownloadEvent(kFailedEvent, payload);
}

void KHalixBexilLibraryPageJSAPI::notifyDownloadCanceled(const QString &id)
{
    pushDownloadEvent("downloadCanceled", {{"id", id}});
}

void KHalixBexilLibraryPageJSAPI::pushOwnProgress(const KDownloadInfo &task, int percent)
{
    QVariantMap payload = progressPayload(task.resourceId(), percent);
    payload.insert("downLoadType", int(task.type()));
    pushDownloadEvent(kProgressEvent, payload);
}

void KHalixBexilLibraryPageJSAPI::pushOwnFontFailure(const KDownloadInfo &task,
                                                     const DownloadFailInfo &info)
{
    QVariantMap payload = failurePayload(task.resourceId(), info);
    payload.insert("downLoadType", int(task.type()));
    pushDownloadEvent(kFailedEvent, payload);
}

void KHalixBexilLibraryPageJSAPI::pushOwnCompletion(const QString &id, QVariantMap details)
{
    details.insert(progressPayload(id, KDownloadInfo::kFinishedPercent));
    pushDownloadEvent(kProgressEvent, details);
    pushDownloadEvent(kCompleteEvent, details);
}

void KHalixBexilLibraryPageJSAPI::pushDownloadEvent(const QString &name, const QVariantMap &payload)
{
    callbackToJS(name, formatResult(payload));
}
