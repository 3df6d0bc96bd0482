#include "downloadtasklist.h"

void DownloadTaskList::append(KDownloadInfo *task)
{
    m_tasks.append(task);
}

void DownloadTaskList::cancelAndRemove(KDownloadInfo *task)
{
    if (!task)
        return;
    task->cancel();
    m_tasks.removeOne(task);
}

QVector<KDownloadInfo *> DownloadTaskList::liveTasks() const
{
    QVector<KDownloadInfo *> tasks;
    for (KDownloadInfo *task : m_tasks) {
        if (task)
            tasks.append(task);
    }
    return tasks;
}

KDownloadInfo *DownloadTaskList::findByResource(ResourceType type, const QString &resourceId) const
{
    for (KDownloadInfo *task : m_tasks) {
        if (task && task->type() == type && task->resourceId() == resourceId)
            return task;
    }
    return nullptr;
}

KDownloadInfo *DownloadTaskList::findByResourceOfAnyKind(const QString &resourceId) const
{
    for (KDownloadInfo *task : m_tasks) {
        if (task && task->resourceId() == resourceId)
            return task;
    }
    return nullptr;
}

KDownloadInfo *DownloadTaskList::findByTaskId(const QString &taskId) const
{
    for (KDownloadInfo *task : m_tasks) {
        if (task && task->taskId() == taskId)
            return task;
    }
    return nullptr;
}

KDownloadInfo *DownloadTaskList::findNewestByResource(const QString &resourceId) const
{
    const auto found = std::find_if(m_tasks.rbegin(), m_tasks.rend(), [&](const auto &task) {
        return task && task->resourceId() == resourceId;
    });
    return found == m_tasks.rend() ? nullptr : *found;
}
