#include "khalixbexillibrarypagejsapi.h"

#include "common/onlinefontfolder.h"
#include "khalixlibraryjsapihelper.h"
#include "storeapi/downloadrequest.h"
#include "storeapi/fonts/fontinstallqueue.h"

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
        return setResult(context, id);
    }
    TemplateOpenOptions options;
    options.showDownloadHistory = args.value("showDownloadHistory", true).toBool();
    const bool isStarted = startFontDownload(readDownloadUrls(args), font, options);
    // As the store answers a request that cannot start.
    setResult(context, isStarted ? id : taskIdAnswer({}));
}

bool KHalixBexilLibraryPageJSAPI::startFontDownload(const QStringList &urls,
                                                    const OnlineFontInfo &font,
                                                    const TemplateOpenOptions &options)
{
    KDownloadInfo *task = createFontTask(urls, font, options);
    if (!task)
        return false;
    adoptTask(task);
    connect(task, &KDownloadInfo::onError, this, &KHalixBexilLibraryPageJSAPI::onDownloadError);
    const QString taskId = task->download(urls, task->filePath(), DownloadMode::Package);
    if (taskId.isEmpty()) {
        tasks().cancelAndRemove(task);
        return false;
    }
    fontTasks().insert(taskId, font);
    return true;
}

void KHalixBexilLibraryPageJSAPI::completeFont(KDownloadInfo &task)
{
    if (!fontTasks().contains(task.taskId()))
        return;
    const OnlineFontInfo font = fontTasks().value(task.taskId());
    installOnlineFontLater(
        font, task.filePath(), task.startPhase(),
        [this, &task, font](FontInstallResult result) { announceFontInstall(task, font, result); });
}

void KHalixBexilLibraryPageJSAPI::announceFontInstall(KDownloadInfo &task,
                                                      const OnlineFontInfo &font,
                                                      FontInstallResult result)
{
    endFontTask(task, font, result);
    if (result != FontInstallResult::Installed)
        return announceFontFailure(task, fontInstallFailure(result, task).info);
    announceCompletion(task, {}, {});
    m_pendingFontNames.append(font.name);
}

void KHalixBexilLibraryPageJSAPI::onDownloadError(const QString &taskId,
                                                  const DownloadFailInfo &info)
{
    KDownloadInfo *task = findDownloadTask(taskId);
    if (!task)
        return;
    task->fail(info);
    announceFontFailure(*task, info);
}

void KHalixBexilLibraryPageJSAPI::announceFontFailure(const KDownloadInfo &task,
                                                      const DownloadFailInfo &info)
{
    pushOwnFontFailure(task, info);
    KHalixLibraryJSAPIHelper::instance().broadcastDownloadFailed(this, task.resourceId(), info);
}
