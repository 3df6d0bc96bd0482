#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/moduleidentity.h"
#include "common/onlinefontfolder.h"
#include "common/replies.h"
#include "common/visiblepaths.h"
#include "common/writtenfiles.h"
#include "mrvlite/util/kxloggerlite.h"
#include "tolmar/digest.h"

#include <QFileInfo>
#include <QFontDatabase>

using kbexilresnetwork::DownloadFailInfo;

namespace {

/// Also the id of the resource's download.
QString resourceKey(const ResourceApplyInfo &info)
{
    return info.resType + info.id;
}

QString eventText(const ResourceApplyInfo &info, QVariantMap details = {})
{
    details.insert("resType", info.resType);
    details.insert("id", info.id);
    return mrvlite::KxCommonJsApi::formatResult(details);
}

BatchDownloadRequest downloadRequest(IBexilResourceApplier &applier, const ResourceApplyInfo &info)
{
    BatchDownloadRequest request = applier.buildDownloadRequest(info);
    request.taskId = resourceKey(info);
    for (BatchDownloadItem &item : request.items) {
        item.downloadKey = info.params.value("resInfo").toMap().value("download_key").toString();
        item.moduleName = GetSelfModuleName();
        item.moduleVersion = GetSelfModuleVersion();
    }
    return request;
}

/// A file that is too large to hash at once is taken on trust.
/// Answered from the record of the add-on's files: a page learns no digest of any other file, and
/// no file is read for it.
bool existsWithMd5(const QString &path, const QString &md5)
{
    const QString visible = visiblepaths::visiblePath(path);
    const std::optional<writtenfiles::Record> record =
        visible.isEmpty() ? std::nullopt : writtenfiles::unchanged(visible);
    return record && !record->md5.isEmpty() && tolmar::sameDigest(record->md5, md5);
}

} // namespace

// Requests

void KBexilCommonJsApi::insertOnlineResource(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    ResourceApplyInfo info{args.value("resType").toString(),
                           args.value("resInfo").toMap().value("id").toString(), args};
    if (args.isEmpty())
        return setResult(context, errorReply("input json empty"));
    if (info.resType.isEmpty())
        return setResult(context, errorReply("input json invalid. no restype."));
    if (info.id.isEmpty())
        return setResult(context, errorReply("input json invalid. no id."));
    IBexilResourceApplier *applier = getResourceApplier(info.resType);
    if (!applier)
        return downloadAndApplyOnlineRes(context);

    beforeResourceRequest(args);
    if (m_hostWidget)
        info.params.insert("hostKLMInfo", m_hostWidget->property("klmInfo").toMap());
    if (const QString refusal = applier->checkResource(info); !refusal.isEmpty())
        return setResult(context, errorReply(refusal));

    applier->prepareResource(info);
    if (applier->applyResource(info)) {
        onResourceInserted(info);
        onResourceApplied(info);
        afterResourceHandled(info);
    } else if (!startResourceDownload(*applier, info)) {
        setResult(context, errorReply("getBexilBatchDownload failed"));
    }
}

bool KBexilCommonJsApi::startResourceDownload(IBexilResourceApplier &applier,
                                              const ResourceApplyInfo &info)
{
    if (m_pendingResourceDownloads.contains(resourceKey(info)))
        return true;
    const BatchDownloadRequest request = downloadRequest(applier, info);
    IBexilBatchDownload *service = getBexilBatchDownload();
    if (!service)
        return false;
    m_pendingResourceDownloads.insert(request.taskId, info);
    service->start(request);
    return true;
}

void KBexilCommonJsApi::downloadAndApplyOnlineRes(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return setResult(context, errorReply("input json empty"));
    beforeResourceRequest(args);
    if (BatchDownloadRequest request; !parseBatchDownloadRequest(args, request))
        setResult(context, errorReply("input json invalid: param is wrong."));
}

void KBexilCommonJsApi::cancelDownload(const QString &key)
{
    if (!m_pendingResourceDownloads.contains(key))
        return;
    if (IBexilBatchDownload *service = getBexilBatchDownload()) {
        service->cancel(key);
        m_pendingResourceDownloads.remove(key);
    }
}

IBexilResourceApplier *KBexilCommonJsApi::getResourceApplier(const QString &resType)
{
    IKBexilCoreLite *core = getBexilCoreLite();
    return core ? core->resourceApplier(resType, this) : nullptr;
}

// Reports

void KBexilCommonJsApi::subscribeToResourceDownloads()
{
    IBexilBatchDownload *service = getBexilBatchDownload();
    if (!service)
        return;
    service->subscribeSuccess(this, SLOT(onResDownloadSuccess(QString)));
    service->subscribeFailure(
        this, SLOT(onResDownloadError(QString, kbexilresnetwork::DownloadFailInfo)));
    service->subscribeProgress(this, SLOT(onUpdateResDownloadProgress(QString, int)));
}

void KBexilCommonJsApi::onUpdateResDownloadProgress(const QString &key, int percent)
{
    if (const auto it = m_pendingResourceDownloads.constFind(key);
        it != m_pendingResourceDownloads.constEnd()) {
        callbackToJS("onDownloadProgress", eventText(*it, {{"percent", percent}}));
    }
}

void KBexilCommonJsApi::onResDownloadSuccess(const QString &key)
{
    if (!m_pendingResourceDownloads.contains(key))
        return;
    const ResourceApplyInfo info = m_pendingResourceDownloads.take(key);
    IBexilResourceApplier *applier = getResourceApplier(info.resType);
    if (applier && applier->applyResource(info))
        onResourceApplied(info);
    callbackToJS("onDownloadSuccess", eventText(info));
    afterResourceHandled(info);
}

void KBexilCommonJsApi::onResDownloadError(const QString &key, const DownloadFailInfo &failure)
{
    KxLoggerLite::writeInfo(
        GetSelfModuleName(),
        QString("resId %1, errorInfo %2").arg(key, toDownloadFailText(failure)));
    if (!m_pendingResourceDownloads.contains(key))
        return;
    const ResourceApplyInfo info = m_pendingResourceDownloads.take(key);
    if (info.resType != "commercial")
        publishMsg(bexil::FunctionError::DownloadFailed, {});
    const QString description = failure.description + " url: " + failure.url;
    callbackToJS("onDownloadError",
                 eventText(info, {{"errorCode", failure.errorCode}, {"description", description}}));
}

void KBexilCommonJsApi::onPublishApplyResult(const ApplyResultInfo &result)
{
    const QVariantMap outcome{{"resType", result.resType},
                              {"id", result.id},
                              {"status", result.errorCode == 0},
                              {"errorCode", result.errorCode}};
    const QString waitingCall = result.extra.value("jsContextJsonIn").toString();
    if (waitingCall.isEmpty()) {
        callbackToJS("onPublishApplyResult", formatResult(outcome));
        return;
    }
    KxWebViewJSContext context = KxWebViewJSContext::parse(waitingCall);
    setResult(context, okReply(outcome));
    setResult(context, QVariantMap{{g_str_errormsg, "success"}});
    publishResult(context);
}

// What the machine has already

void KBexilCommonJsApi::checkFontsExist(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (!args.contains("fontNames"))
        return setResult(context, errorReply("input json invalid. no fontNames."));
    const QStringList families = QFontDatabase().families();
    QVariantMap answer;
    for (const QString &name : args.value("fontNames").toStringList())
        answer.insert(name, families.contains(name) || hasOnlineFontFile(name));
    setResult(context, answer);
}

void KBexilCommonJsApi::fileExistWithMD5(KxWebViewJSContext &context)
{
    const QString path = context.getValue("filePath").toString();
    const QString md5 = context.getValue("md5").toString();
    if (path.isEmpty() || md5.isEmpty())
        setResult(context, errorReply("input json invalid. no filePath or md5"));
    else
        setResult(context, QVariantMap{{"exist", existsWithMd5(path, md5)}});
}
