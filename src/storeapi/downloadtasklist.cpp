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

KDownloadInfo *DownloadTaskList::findByResource(const QString &resourceId) const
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
