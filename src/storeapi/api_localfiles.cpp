#include "khalixbexilapi.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/pagefolders.h"
#include "common/pageutils.h"
#include "common/replies.h"
#include "common/visiblepaths.h"
#include "common/writtenfiles.h"
#include "folders.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/ui/filedialogs.h"
#include "mrvlite/ui/kdownloadfiledialog.h"
#include "mrvlite/util/jsonhelper.h"

namespace {

constexpr int kDefaultRecommendedCount = 10;
constexpr int kMaxRecordsConsidered = 100;

/// Empty when cancelled.
QString askForFolder(const QString &startFolder, bool forDownloads)
{
    QWidget *parent = KHalixApplication::instance()->currentMainWindow();
    const auto options = QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks;
    return forDownloads
               ? KDownloadFileDialog::getExistingDirectory(parent, {}, startFolder, options)
               : mrvlite::getExistingDirectory(parent, {}, startFolder, options);
}

/// Where the folder dialog opens: at the folder that the page proposes only when the rule allows it
/// already, so that a bare OK picks nothing that the user did not; else at the template folder.
QString dialogStartFolder(const QString &proposed, const QString &templateFolder)
{
    const QString usable = pagefolders::writableFolder(proposed);
    return QFileInfo(usable).isDir() ? usable : templateFolder;
}

QVariant folderAnswer(const QString &folder)
{
    if (folder.isEmpty())
        return "ok";
    // The page names the folder when the user chooses none.
    const QString usable = pagefolders::writableFolder(folder);
    if (usable.isEmpty() || !isDirWritable(usable))
        return "accessDeny";
    return QVariantMap{{"status", "ok"},
                       {"directory", withDoubledBackslashes(usable)},
                       {"size", QString::number(getDiskFreeSpace(usable))}};
}

/// A recent document that a page may hear of: one that the add-on made from the store's
/// templates, as it left it. The user's other documents are none of the store's business.
bool isStoreDocument(const RecommendedFileRecord &record)
{
    return isSupportedDocument(record.path) && writtenfiles::unchanged(record.path);
}

/// `fileTypes` names the wanted types in any notation, or is empty for all of them.
QVariantList recentDocuments(const QString &fileTypes, int maxCount)
{
    KHalixDocumentRecords *service = KHalixApplication::instance()->documentRecords();
    service->prepare(KHalixDocumentRecords::Kind::Recommended);

    QVariantList items;
    for (const RecommendedFileRecord &record : service->list(kMaxRecordsConsidered)) {
        if (items.size() < maxCount && (fileTypes.isEmpty() || fileTypes.contains(record.type))
            && isStoreDocument(record))
            items.append(
                QVariantMap{{"name", record.name}, {"time", record.time.toSecsSinceEpoch()}});
    }
    return items;
}

} // namespace

void KHalixBexilAPI::isLocalFileExists(KxWebViewJSContext &context)
{
    const QString id = parseContextArgs(context).value("id").toString();
    const KDownloadInfo *task = id.isEmpty() ? nullptr : m_tasks.findTemplateOrPicture(id);
    setResult(context, flagText(task && task->hasFile()));
}

void KHalixBexilAPI::isDiskFileExists(KxWebViewJSContext &context)
{
    const QString path =
        visiblepaths::visiblePath(parseContextArgs(context).value("name").toString());
    setResult(context, flagText(!path.isEmpty() && QFileInfo::exists(path)));
}

void KHalixBexilAPI::openLocalFile(KxWebViewJSContext &context)
{
    const QString id = parseContextArgs(context).value("id").toString();
    if (id.isEmpty())
        return;
    QStringList paths;
    for (const KDownloadInfo *task : m_tasks.liveTasks()) {
        if (task->resourceId() == id && task->hasFile())
            paths.append(task->filePath());
    }

    const QPointer<KHalixBexilAPI> self(this);
    for (const QString &path : qAsConst(paths)) {
        if (self)
            openDownloadedFile(path, true, true);
    }
}

void KHalixBexilAPI::selectDir(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    const QString defaultFolder = args.value("defaultdir").toString();

    // The page may close while the dialog is open, so nothing below touches this object.
    const QString chosen = askForFolder(dialogStartFolder(defaultFolder, templateFolder()),
                                        args.value("download", true).toBool());
    KBexilUtils::authorizePath(chosen);
    if (!chosen.isEmpty())
        pagefolders::rememberUserChoice(chosen);
    setResult(context, folderAnswer(chosen.isEmpty() ? defaultFolder : chosen));
}

void KHalixBexilAPI::authorizePath(KxWebViewJSContext &context)
{
    const QString path = parseContextArgs(context).value("path").toString();
    if (path.isEmpty())
        return;
    const QString visible = visiblepaths::visiblePath(path);
    setResult(context,
              QVariantMap{{"trusted", !visible.isEmpty() && KBexilUtils::authorizePath(visible)}});
}

void KHalixBexilAPI::getRecommendedFiles(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    QVariantList items;
    if (!args.isEmpty()) {
        items = recentDocuments(args.value("fileType").toString().toLower(),
                                args.value("maxCount", kDefaultRecommendedCount).toInt());
    }
    const QString listText = JsonHelper::convertVariantToString(items);

    QVariantMap answer;
    if (const IBexilBase *base = getBexilBase())
        base->recommendedFiles(listText, answer);
    answer.insert("plainRecommendedFiles", listText);
    setResult(context, answer);
}
