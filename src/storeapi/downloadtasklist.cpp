#include "downloadtasklist.h"

#include <QFile>

#include <algorithm>

namespace {

bool isListed(const KDownloadInfo *task)
{
    return task && !task->isCancelled();
}

} // namespace

void DownloadTaskList::append(KDownloadInfo *task)
{
    m_tasks.append(task);
}

void DownloadTaskList::cancelAndRemove(KDownloadInfo *task)
{
    if (!task)
        return;
    task->cancel();
    // A font's package is its task's own; a transfer that ended before the cancel leaves it.
    if (task->type() == ResourceType::Font)
        QFile::remove(task->filePath());
    m_tasks.removeOne(task);
}

QVector<KDownloadInfo *> DownloadTaskList::liveTasks() const
{
    QVector<KDownloadInfo *> tasks;
    for (KDownloadInfo *task : m_tasks) {
        if (isListed(task))
            tasks.append(task);
    }
    return tasks;
}

template<typename Predicate>
KDownloadInfo *DownloadTaskList::findFirst(Predicate matches) const
{
    const auto found = std::find_if(m_tasks.begin(), m_tasks.end(), [&](const auto &task) {
        return isListed(task) && matches(*task);
    });
    return found == m_tasks.end() ? nullptr : *found;
}

KDownloadInfo *DownloadTaskList::findByResource(ResourceType type, const QString &resourceId) const
{
    return findFirst([&](const KDownloadInfo &task) {
        return task.type() == type && task.resourceId() == resourceId;
    });
}

KDownloadInfo *DownloadTaskList::findByResourceOfAnyKind(const QString &resourceId) const
{
    return findFirst([&](const KDownloadInfo &task) { return task.resourceId() == resourceId; });
}

KDownloadInfo *DownloadTaskList::findTemplateOrPicture(const QString &resourceId) const
{
    return findFirst([&](const KDownloadInfo &task) {
        const ResourceType type = task.type();
        return (type == ResourceType::Template || type == ResourceType::Picture)
               && task.resourceId() == resourceId;
    });
}

KDownloadInfo *DownloadTaskList::findByTaskId(const QString &taskId) const
{
    return findFirst([&](const KDownloadInfo &task) { return task.taskId() == taskId; });
}

KDownloadInfo *DownloadTaskList::findNewestByResource(const QString &resourceId) const
{
    const auto found = std::find_if(m_tasks.rbegin(), m_tasks.rend(), [&](const auto &task) {
        return isListed(task) && task->resourceId() == resourceId;
    });
    return found == m_tasks.rend() ? nullptr : *found;
}
