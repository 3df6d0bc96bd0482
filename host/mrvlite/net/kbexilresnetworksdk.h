#pragma once

#include "downloadrecords.h"

#include <QThread>

#include <functional>
#include <list>
#include <optional>

namespace kbexilresnetwork {
class Transfer;
}

/// Downloads files on a thread of its own. It is used on the GUI thread and calls back there, never
/// from within startDownload.
///
/// A file appears at its save path only when it is whole and has passed its checks; whatever lay
/// there stays until then.
class KBexilResNetworkSDK : public QObject
{
    Q_OBJECT

public:
    using SuccessFunction =
        std::function<void(const QString &taskId, const kbexilresnetwork::DownloadSuccessInfo &)>;
    using ProgressFunction = std::function<void(const QString &taskId, int percent)>;
    using FailFunction =
        std::function<void(const QString &taskId, const kbexilresnetwork::DownloadFailInfo &)>;

    KBexilResNetworkSDK();
    /// Stops every download without calling back.
    ~KBexilResNetworkSDK() override;

    /// Null once the application has shut down.
    static KBexilResNetworkSDK *getInstance();

    /// The new task's id. Unless the task is cancelled, exactly one of `onSuccess` and `onFail` is
    /// called. `onProgress` is called whenever the percent changes, and may be empty.
    QString startDownload(const kbexilresnetwork::DownloadArgs &args, SuccessFunction onSuccess,
                          ProgressFunction onProgress, FailFunction onFail);

    /// No function of the task is called after this, and its file does not stay. False when the
    /// task has ended already.
    bool cancelDownload(const QString &taskId);

private:
    struct Task
    {
        QString id;
        kbexilresnetwork::DownloadArgs args;
        SuccessFunction onSuccess;
        ProgressFunction onProgress;
        FailFunction onFail;
        /// Lives on m_thread; null while the task waits for its turn.
        kbexilresnetwork::Transfer *transfer = nullptr;
    };

    void startWaitingTasks();
    void startTransfer(Task &task);
    std::list<Task>::iterator findTask(const QString &taskId);
    std::optional<Task> takeTask(const QString &taskId);

    QThread m_thread;
    /// Oldest first.
    std::list<Task> m_tasks;
};
