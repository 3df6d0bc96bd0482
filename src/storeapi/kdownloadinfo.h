#pragma once

#include "kbexildownloader.h"

#include <QPointer>
#include <QVariantMap>

enum class ResourceType { Template = 0, Font = 1, Picture = 2, Icon = 3 };

/// Pages see the numbers.
enum class TaskStatus {
    Downloading = 0,
    WritingProperties = 2,
    Finished = 5,
    Failed = 6,
    FontNotUnpacked = 7,
    FontMd5Mismatch = 8,
};

/// What is to happen to a template once it is here.
struct TemplateOpenOptions
{
    QVariantMap customProps;
    QString fileType;
    bool autoOpen = true;
    bool showDownloadHistory = true;
    /// Opens it whatever the page setting "templateAutoOpen" says.
    bool forceOpen = false;
};

/// A download with the state that pages see. Its owner connects the signals and moves the state.
class KDownloadInfo : public KBexilDownloader
{
public:
    static constexpr int kFinishedPercent = 100;

    KDownloadInfo(QObject *parent, QString localPath, ResourceType type,
                  const kbexilresnetwork::DownloadArgs &args);

    /// Also drops the phase that follows the transfer, if any.
    bool cancel() override;
    /// A new object for the phase that follows the transfer, such as the font's install, to be its
    /// receiver: it lives as long as the task does, and a cancel destroys it, so that the phase
    /// is dropped.
    QObject *startPhase();

    QString resourceId() const { return args().resourceId; }
    ResourceType type() const { return m_type; }

    /// The task's file: what it made of the download once there is one (the copy with custom
    /// properties, the installed font), else the download.
    QString filePath() const { return m_copyPath.isEmpty() ? downloadPath() : m_copyPath; }
    void setCopyPath(const QString &path) { m_copyPath = path; }
    bool hasFile() const;

    const TemplateOpenOptions &options() const { return m_options; }
    void setCustomPropsInfo(const TemplateOpenOptions &options) { m_options = options; }

    /// Stores at most 99, since only finish() makes a task whole, and ignores negative values.
    void setPercent(int percent);
    void setStatus(TaskStatus status, const QString &message = {});
    void finish();
    void fail(const kbexilresnetwork::DownloadFailInfo &info);
    /// Ends a task whose file arrived but was refused, with the status and the failure that say
    /// why.
    void refuse(TaskStatus status, const kbexilresnetwork::DownloadFailInfo &info);

    /// The task as an item of getDownloadList.
    QVariantMap toListItem() const;

private:
    QPointer<QObject> m_phase;
    QString m_copyPath;
    ResourceType m_type;
    TemplateOpenOptions m_options;
    int m_percent = 0;
    TaskStatus m_status = TaskStatus::Downloading;
    QString m_message;
    bool m_retryable = false;
    int m_errCode = 0;
    QString m_description;
};
