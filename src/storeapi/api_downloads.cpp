#include "khalixbexilapi.h"

#include "documentwindow.h"
#include "downloadhistory.h"
#include "khalixium/khalixmainwindow.h"
#include "pagesettings.h"

#include <QFileInfo>

QString KHalixBexilAPI::startTask(KDownloadInfo *task, const QStringList &urls,
                                  kbexilresnetwork::DownloadMode mode)
{
    connect(task, &KDownloadInfo::onProgress, this, &KHalixBexilAPI::onDownloadProgress);
    connect(task, &KDownloadInfo::onSuccess, this, &KHalixBexilAPI::onDownloadSuccess);
    connect(task, &KDownloadInfo::onError, this, &KHalixBexilAPI::onDownloadError);
    m_tasks.append(task);
    return task->download(urls, task->filePath(), mode);
}

void KHalixBexilAPI::onDownloadProgress(const QString &taskId, int percent)
{
    if (KDownloadInfo *task = findDownloadTask(taskId))
        task->setPercent(percent);
}

void KHalixBexilAPI::onDownloadError(const QString &taskId,
                                     const kbexilresnetwork::DownloadFailInfo &info)
{
    if (KDownloadInfo *task = findDownloadTask(taskId))
        task->fail(info);
}

void KHalixBexilAPI::onDownloadSuccess(const QString &taskId, const QString &path)
{
    KDownloadInfo *task = findDownloadTask(taskId);
    if (!task)
        return;
    if (task->type() == ResourceType::Font)
        return completeFontTask(*task);
    // The record made at the start names the path that was asked for.
    if (task->isRenumbered())
        addDownloadHistoryRecord(*task, m_history);
    task->finish();
    if (task->type() == ResourceType::Template)
        prepareAndOpenTemplate(path, task->options(), task);
}

void KHalixBexilAPI::cancelDownload(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    const QString id = args.value("id").toString();
    m_tasks.cancelAndRemove(m_tasks.findByResourceOfAnyKind(id));
    m_pendingTemplates.cancel(id);
}

void KHalixBexilAPI::getDownloadList(KxWebViewJSContext &context)
{
    QVariantList items;
    for (const KDownloadInfo *task : m_tasks.liveTasks())
        items.append(task->toListItem());
    setResult(context, items);
}

void KHalixBexilAPI::getDownloadListFromDisk(KxWebViewJSContext &context)
{
    const QJsonArray records = readDownloadHistory(m_history);
    QJsonArray kept;
    for (const QJsonValue &record : records) {
        const bool isPresent = QFileInfo::exists(record["name"].toString())
                               || m_tasks.findByResourceOfAnyKind(record["id"].toString());
        if (record["showDownloadHistory"].toBool(true) && isPresent)
            kept.append(record);
    }
    if (!kept.isEmpty() && kept.size() < records.size())
        writeDownloadHistory(kept, m_history);
    setResult(context, kept.toVariantList());
}

void KHalixBexilAPI::openDownloadedFile(const QString &path, bool /*openAsFile*/, bool force)
{
    if (!force && getPageSetting("templateAutoOpen", "1") != "1")
        return;
    KHalixMainWindow *window = mainWindowForDocument(path);
    if (!window)
        return;
    if (QFileInfo(path).suffix().toLower() == "pdf")
        window->notifyOpenFiles({path});
    else
        window->notifyNewFiles({path});
    reportDocumentCreated();
}
