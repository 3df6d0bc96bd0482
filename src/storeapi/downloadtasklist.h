#pragma once

#include "kdownloadinfo.h"

#include <QPointer>
#include <QVector>

/// Download tasks in the order of their creation. It owns none, and skips those that were deleted.
class DownloadTaskList
{
public:
    void append(KDownloadInfo *task);
    /// The task itself stays with its parent, its state unchanged. Null does nothing.
    void cancelAndRemove(KDownloadInfo *task);

    QVector<KDownloadInfo *> liveTasks() const;
    /// The first that matches, or null.
    KDownloadInfo *findByResource(const QString &resourceId) const;
    KDownloadInfo *findByTaskId(const QString &taskId) const;
    /// The last that matches, or null.
    KDownloadInfo *findNewestByResource(const QString &resourceId) const;

private:
    QVector<QPointer<KDownloadInfo>> m_tasks;
};
