#pragma once

#include "kdownloadinfo.h"

#include <QPointer>
#include <QVector>

/// Download tasks in the order of their creation. It owns none, and skips those that were deleted
/// or cancelled: a task cancelled through any list is gone from every list.
class DownloadTaskList
{
public:
    void append(KDownloadInfo *task);
    /// The task itself stays with its parent, its state unchanged; a font task's package goes.
    /// Null does nothing.
    void cancelAndRemove(KDownloadInfo *task);

    QVector<KDownloadInfo *> liveTasks() const;
    /// The first that matches, or null. Resources of two kinds may have the same id.
    KDownloadInfo *findByResource(ResourceType type, const QString &resourceId) const;
    /// The same for a page's calls that do not say which kind they mean: those about the task
    /// itself, whatever its kind,
    KDownloadInfo *findByResourceOfAnyKind(const QString &resourceId) const;
    /// and those about its file, which only templates and pictures keep.
    KDownloadInfo *findTemplateOrPicture(const QString &resourceId) const;
    KDownloadInfo *findByTaskId(const QString &taskId) const;
    /// The last of any kind that matches, or null.
    KDownloadInfo *findNewestByResource(const QString &resourceId) const;

private:
    template<typename Predicate>
    KDownloadInfo *findFirst(Predicate matches) const;

    QVector<QPointer<KDownloadInfo>> m_tasks;
};
