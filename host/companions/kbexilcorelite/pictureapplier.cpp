#include "pictureapplier.h"

#include "companions/kbexilbase/interfaces.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/dirs.h"
#include "orx/ksafe.h"
#include "tolmar/files.h"
#include "tolmar/filestamp.h"

#include <QDir>
#include <QImageReader>
#include <QTimer>

namespace {

QString resourceValue(const ResourceApplyInfo &info, const char *key)
{
    return info.params.value("resInfo").toMap().value(key).toString();
}

QString pictureFolder()
{
    return orx::dirs::officeData() + "/onlinepictures";
}

/// Holds the MD5, so that a new version of a picture is never mistaken for the one on the disk.
QString fileName(const ResourceApplyInfo &info)
{
    const QString md5 = resourceValue(info, "md5").toLower();
    const QString suffix = QFileInfo(QUrl(resourceValue(info, "url")).path()).suffix().toLower();
    const bool isPictureSuffix = QImageReader::supportedImageFormats().contains(suffix.toUtf8());
    return QString("%1.%2").arg(md5.isEmpty() ? info.id : info.id + '-' + md5,
                                isPictureSuffix ? suffix : "png");
}

QString filePath(const ResourceApplyInfo &info)
{
    return pictureFolder() + '/' + fileName(info);
}

} // namespace

QString PictureApplier::checkResource(const ResourceApplyInfo &info)
{
    if (!tolmar::isSinglePathElement(fileName(info)))
        return "picture id or md5 is not legal";
    if (!orx::ksafe::KProcess::checkUrl(resourceValue(info, "url")))
        return "picture url is empty or is not legal";
    return {};
}

void PictureApplier::prepareResource(const ResourceApplyInfo & /*info*/)
{
    // The download reports a folder that could not be made.
    QDir().mkpath(pictureFolder());
}

bool PictureApplier::applyResource(const ResourceApplyInfo &info)
{
    const QString path = filePath(info);
    if (!QFile::exists(path))
        return false;
    // A picture that a document tab would refuse, such as an SVG, which a browser runs, is none.
    if (QImageReader::imageFormat(path).isEmpty() || !orx::ksafe::mayOpen(path)) {
        QFile::remove(path);
        publish(info, NotAPicture);
        return false;
    }
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    (window ? window : KHalixMainWindow::findOrCreateMainWindow())->notifyOpenFiles({path});
    publish(info, Applied);
    return true;
}

BatchDownloadRequest PictureApplier::buildDownloadRequest(const ResourceApplyInfo &info)
{
    BatchDownloadItem item;
    item.category = info.resType;
    item.resourceId = info.id;
    item.urls = QStringList{resourceValue(info, "url")};
    item.md5 = resourceValue(info, "md5");
    item.mode = kbexilresnetwork::DownloadMode::Verified;
    item.savePath = filePath(info);
    // The folder is the applier's own, so what lies there is a picture of its own to replace.
    item.judged.replaceable = tolmar::fileStampOf(item.savePath);
    return {info.id, {item}};
}

void PictureApplier::publish(const ResourceApplyInfo &info, Outcome outcome)
{
    ApplyResultInfo result{info.resType, info.id, {}, outcome};
    if (!info.params.value("callback").toString().isEmpty())
        result.extra.insert("jsContextJsonIn", JsonHelper::variantMapSerialize(info.params));
    // Later, so that the page has heard the end of the download first.
    QTimer::singleShot(0, this, [this, result] {
        QMetaObject::invokeMethod(parent(), "onPublishApplyResult", Q_ARG(ApplyResultInfo, result));
    });
}
