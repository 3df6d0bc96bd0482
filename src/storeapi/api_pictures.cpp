#include "khalixbexilapi.h"

#include "common/pagefolders.h"
#include "common/replies.h"
#include "common/writtenfiles.h"
#include "downloadrequest.h"
#include "folders.h"
#include "orx/ksafe.h"
#include "savepaths.h"
#include "tolmar/files.h"
#include "tolmar/filestamp.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>

#include <optional>

using pagefolders::kStoreFolderPrefix;

namespace {

constexpr char kIconsFolder[] = "/icons";

QString iconType(const QVariantMap &args)
{
    return args.value("type", "png").toString();
}

/// The content of an icon file of this type; nothing for another type, or data that is no image.
std::optional<QByteArray> iconFileBytes(const QByteArray &data, const QString &type)
{
    if (type == "svg")
        return QString::fromUtf8(data.constData(), data.size()).toUtf8();
    QBuffer png;
    if (type == "png" && QImage::fromData(data).save(&png, "PNG"))
        return png.data();
    return std::nullopt;
}

} // namespace

void KHalixBexilAPI::downloadPicture(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    const QString taskId =
        startPictureDownload(readDownloadArgs(args, "pictures", kStoreModuleName),
                             withoutForbiddenCharacters(args.value("name").toString()));
    setResult(context, taskIdAnswer(taskId));
}

QString KHalixBexilAPI::startPictureDownload(const kbexilresnetwork::DownloadArgs &request,
                                             const QString &name)
{
    if (!tolmar::isSinglePathElement(request.resourceId))
        return {};
    KDownloadInfo *earlier = m_tasks.findByResource(ResourceType::Picture, request.resourceId);
    if (earlier && earlier->hasFile())
        return {};
    m_tasks.cancelAndRemove(earlier);

    const QString fileName = withoutForbiddenCharacters(percentDecoded(name));
    if (percentDecoded(request.urls.first()).isEmpty()
        || !pagefolders::isNameOfKind(fileName, pagefolders::FileKind::Picture))
        return {};
    // The download creates the folder, and removes it again when it fails.
    const QString folder = pagefolders::writableFolder(
        authorizedTemplateFolder() + "/pictures/" + request.resourceId, kStoreFolderPrefix);
    if (folder.isEmpty())
        return {};

    auto *task = new KDownloadInfo(this, folder + '/' + fileName, ResourceType::Picture, request);
    addDownloadHistoryRecord(*task, m_history);
    return startTask(task, request.urls, kbexilresnetwork::DownloadMode::Verified);
}

void KHalixBexilAPI::isLocalPictureExists(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString id = args.value("id").toString();
    const KDownloadInfo *task =
        id.isEmpty() ? nullptr : m_tasks.findByResource(ResourceType::Picture, id);
    const bool isNamed = !args.value("name").toString().isEmpty();
    setResult(context, flagText(isNamed && task && task->hasFile()));
}

void KHalixBexilAPI::openLocalFileDir(KxWebViewJSContext &context)
{
    const QString id = parseContextArgs(context).value("id").toString();
    if (const KDownloadInfo *task = id.isEmpty() ? nullptr : m_tasks.findTemplateOrPicture(id))
        orx::ksafe::exploreTo(toNativeSeparatorsPath(QFileInfo(task->filePath()).path()));
}

void KHalixBexilAPI::saveImageFromData(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString name = args.value("name").toString();
    const QString data = args.value("data").toString();
    const QString type = iconType(args);
    const QString folder =
        pagefolders::writableFolder(authorizedTemplateFolder() + kIconsFolder, kStoreFolderPrefix);
    if (!pagefolders::isNameOfKind(name + '.' + type, pagefolders::FileKind::Icon)
        || folder.isEmpty() || data.isEmpty())
        return;
    const auto bytes = iconFileBytes(QByteArray::fromBase64(data.toLatin1()), type);
    if (!bytes || !QDir().mkpath(folder))
        return;
    const writtenfiles::Target target =
        writtenfiles::replaceableTarget(folder + '/' + name + '.' + type);
    const QString &path = target.path;
    if (tolmar::writeAsJudged(path, *bytes, target.judged) != tolmar::Placing::Done)
        return;
    writtenfiles::record(path, QCryptographicHash::hash(*bytes, QCryptographicHash::Md5).toHex());
    m_iconPaths.insert(name, path);

    kbexilresnetwork::DownloadArgs identity;
    identity.resourceId = name + type;
    addDownloadHistoryRecord({nullptr, path, ResourceType::Icon, identity}, m_history);
}

void KHalixBexilAPI::isLocalIconExists(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString name = args.value("name").toString();
    const QFileInfo icon(m_iconPaths.value(name));
    const bool folderExists = !icon.filePath().isEmpty() && icon.dir().exists();
    const bool iconExists = folderExists && icon.isFile() && icon.suffix() == iconType(args);
    if (folderExists && !iconExists)
        m_iconPaths.remove(name);
    setResult(context, flagText(iconExists));
}

void KHalixBexilAPI::openLocalIcon(KxWebViewJSContext &context)
{
    const QString name = parseContextArgs(context).value("name").toString();
    if (name.isEmpty())
        return;
    const QString saved = m_iconPaths.value(name);
    const QString folder =
        saved.isEmpty() ? templateFolder() + kIconsFolder + '/' : QFileInfo(saved).path();
    QDir().mkpath(folder);
    orx::ksafe::exploreTo(toNativeSeparatorsPath(folder));
}
