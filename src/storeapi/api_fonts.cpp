#include "khalixbexilapi.h"

#include "common/onlinefontfolder.h"
#include "common/replies.h"
#include "downloadrequest.h"
#include "fonts/fontinstallqueue.h"
#include "fonts/systemfontcache.h"
#include "savepaths.h"
#include "tolmar/files.h"

using namespace kbexilresnetwork;

namespace {

DownloadArgs fontRequest(const OnlineFontInfo &font)
{
    DownloadArgs request;
    request.category = "font";
    request.moduleName = kStoreModuleName;
    request.resourceId = QString::number(font.id);
    request.md5 = font.md5;
    request.fileSize = font.size;
    request.downloadKey = font.downloadKey;
    return request;
}

QString installFailureText(FontInstallResult result)
{
    switch (result) {
    case FontInstallResult::Md5Mismatch:
        return "The font is not the one that was announced.";
    case FontInstallResult::NotPlaced:
        return "The font could not be put in place.";
    case FontInstallResult::NotAFont:
        return "The package holds no font that can be read.";
    default:
        return "The font could not be unpacked.";
    }
}

int installFailureCode(FontInstallResult result)
{
    switch (result) {
    case FontInstallResult::Md5Mismatch:
        return WrongMd5;
    case FontInstallResult::NotPlaced:
        return WriteFailure;
    case FontInstallResult::NotAFont:
        return kNotAFont;
    default:
        return kFontNotUnpacked;
    }
}

QString withoutSuffix(const QString &name)
{
    const int point = name.lastIndexOf('.');
    return point < 0 ? name : name.left(point);
}

} // namespace

void KHalixBexilAPI::downloadOnlineFont(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    OnlineFontInfo font = onlineFontFromArgs(args);
    font.id = args.value("id").toInt(); // Unlike the library's, the store's ids have 32 bits.
    setResult(context, taskIdAnswer(startOnlineFontDownload(readDownloadUrls(args), font)));
}

void KHalixBexilAPI::isFontInstall(KxWebViewJSContext &context)
{
    const QString name = withoutSuffix(parseContextArgs(context).value("name").toString());
    // The cache never learns of the fonts that are installed after it was filled.
    const bool isAvailable =
        !name.isEmpty() && (getSystemFontCache().hasFace(name) || hasOnlineFontFile(name));
    setResult(context, flagText(isAvailable));
}

void KHalixBexilAPI::isFontDownloading(KxWebViewJSContext &context)
{
    setResult(context, flagText(false));
}

KDownloadInfo *KHalixBexilAPI::createFontTask(const QStringList &urls, const OnlineFontInfo &font,
                                              const TemplateOpenOptions &options)
{
    const DownloadArgs request = fontRequest(font);
    if (KDownloadInfo *earlier = m_tasks.findByResource(ResourceType::Font, request.resourceId)) {
        if (hasOnlineFontFile(font.name))
            return nullptr;
        m_tasks.cancelAndRemove(earlier);
    }
    if (percentDecoded(urls.value(0)).isEmpty() || !tolmar::isSinglePathElement(font.name))
        return nullptr;

    // The history lists the font by its installed file, not by its package.
    KDownloadInfo installed(nullptr, onlineFontFilePath(font.name), ResourceType::Font, request);
    installed.setCustomPropsInfo(options);
    addDownloadHistoryRecord(installed, m_history);

    auto *task =
        new KDownloadInfo(this, newOnlineFontPackagePath(font.name), ResourceType::Font, request);
    task->setCustomPropsInfo(options);
    return task;
}

QString KHalixBexilAPI::startOnlineFontDownload(const QStringList &urls, const OnlineFontInfo &font)
{
    KDownloadInfo *task = createFontTask(urls, font);
    if (!task)
        return {};
    const QString taskId = startTask(task, urls, DownloadMode::Package);
    m_fontTasks.insert(taskId, font);
    return taskId;
}

KHalixBexilAPI::FontInstallFailure KHalixBexilAPI::fontInstallFailure(FontInstallResult result,
                                                                      const KDownloadInfo &task)
{
    FontInstallFailure failure;
    failure.status = result == FontInstallResult::Md5Mismatch ? TaskStatus::FontMd5Mismatch
                                                              : TaskStatus::FontNotUnpacked;
    failure.info.url = task.args().urls.value(0);
    failure.info.errorCode = installFailureCode(result);
    failure.info.description = installFailureText(result);
    return failure;
}

void KHalixBexilAPI::completeFontTask(KDownloadInfo &task)
{
    const auto font = m_fontTasks.constFind(task.taskId());
    if (font == m_fontTasks.constEnd())
        return task.finish();
    installOnlineFontLater(
        *font, task.filePath(), task.startPhase(),
        [&task, font = *font](FontInstallResult result) { endFontTask(task, font, result); });
}

void KHalixBexilAPI::endFontTask(KDownloadInfo &task, const OnlineFontInfo &font,
                                 FontInstallResult result)
{
    if (result != FontInstallResult::Installed) {
        const FontInstallFailure failure = fontInstallFailure(result, task);
        return task.refuse(failure.status, failure.info);
    }
    task.finish();
    // Its package is gone: what the task leaves is the font.
    task.setCopyPath(onlineFontFilePath(font.name));
}
