#include "khalixbexillibrarypagejsapi.h"

#include "common/onlinefontfolder.h"
#include "khalixlibraryjsapihelper.h"
#include "storeapi/downloadrequest.h"
#include "storeapi/fonts/fontinstallqueue.h"
#include "storeapi/fonts/fontregistry.h"

using namespace kbexilresnetwork;

void KHalixBexilLibraryPageJSAPI::downloadOnlineFont(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    const OnlineFontInfo font = onlineFontFromArgs(args);
    const QString id = QString::number(font.id);
    if (hasOnlineFontFile(font.name)) {
        pushOwnCompletion(id, {{"downLoadType", int(ResourceType::Font)}});
    } else {
        TemplateOpenOptions options;
        options.showDownloadHistory = args.value("showDownloadHistory", true).toBool();
        startFontDownload(readDownloadUrls(args), font, options);
    }
    setResult(context, id);
}

void KHalixBexilLibraryPageJSAPI::startFontDownload(const QStringList &urls,
                                                    const OnlineFontInfo &font,
                                                    const TemplateOpenOptions &options)
{
    KDownloadInfo *task = createFontTask(urls, font, options);
    if (!task)
        return;
    adoptTask(task);
    connect(task, &KDownloadInfo::onError, this, &KHalixBexilLibraryPageJSAPI::onDownloadError);
    fontTasks().insert(task->download(urls, task->filePath(), DownloadMode::Package), font);
}

void KHalixBexilLibraryPageJSAPI::completeFont(KDownloadInfo &task)
{
    if (!fontTasks().contains(task.taskId()))
        return;
    const OnlineFontInfo font = fontTasks().value(task.taskId());
    installOnlineFontLater(
        font, task.filePath(), &task,
        [this, &task, font](FontInstallResult result) { announceFontInstall(task, font, result); });
}

void KHalixBexilLibraryPageJSAPI::announceFontInstall(const KDownloadInfo &task,
                                                      const OnlineFontInfo &font,
                                                      FontInstallResult result)
{
    if (result != FontInstallResult::Installed)
        return onDownloadError(task.taskId(), fontInstallFailure(result, task).info);
    announceCompletion(task, {}, {});
    updateOnlineFontRegistry(font);
    m_pendingFontNames.append(font.name);
}

void KHalixBexilLibraryPageJSAPI::onDownloadError(const QString &taskId,
                                                  const DownloadFailInfo &info)
{
    const KDownloadInfo *task = findDownloadTask(taskId);
    if (!task)
        return;
    pushOwnFontFailure(*task, info);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadFailed(this, task->resourceId(), info);
}
