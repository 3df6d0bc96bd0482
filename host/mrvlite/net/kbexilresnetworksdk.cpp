/*
 * Keeps the list of downloads on the GUI thread and runs each one as a Transfer on a single worker
 * thread. startDownload appends a task and startWaitingTasks gives a transfer to those near the
 * front. The transfer's signals come back queued and look their task up by id. A task that ends or
 * is cancelled leaves the list through takeTask, which also lets the next one start.
 */
#include "kbexilresnetworksdk.h"

#include "mrvlite/app/kcoreapplication.h"
#include "transfer.h"

#include <QUuid>

using namespace kbexilresnetwork;

namespace {

/// Each holds a connection, a file and a buffer.
constexpr int kMaxRunningTransfers = 32;

} // namespace

KBexilResNetworkSDK::KBexilResNetworkSDK()
{
    // The failed signal crosses threads, and Qt can queue its argument only when the type is
    // registered.
    qRegisterMetaType<DownloadFailInfo>();
    m_thread.setObjectName("downloads");
    m_thread.start();
}

KBexilResNetworkSDK::~KBexilResNetworkSDK()
{
    // The deletions are posted before quit(), and a QThread still carries out pending deleteLater
    // calls as it ends, so the transfers die on their own thread.
    for (const Task &task : m_tasks) {
        if (task.transfer)
            task.transfer->deleteLater();
    }
    m_thread.quit();
    m_thread.wait();
}

KBexilResNetworkSDK *KBexilResNetworkSDK::getInstance()
{
    return applicationService<KBexilResNetworkSDK>();
}

QString KBexilResNetworkSDK::startDownload(const DownloadArgs &args, SuccessFunction onSuccess,
                                           ProgressFunction onProgress, FailFunction onFail)
{
    QString id = QUuid::createUuid().toString(QUuid::Id128);
    m_tasks.push_back({id, args, std::move(onSuccess), std::move(onProgress), std::move(onFail)});
    startWaitingTasks();
    return id;
}

bool KBexilResNetworkSDK::cancelDownload(const QString &taskId)
{
    return takeTask(taskId).has_value();
}

void KBexilResNetworkSDK::startWaitingTasks()
{
    // Counts list positions, not running transfers. Ended tasks leave the list, so the first 32
    // entries are those that may run, and the 33rd starts once an earlier one is gone.
    int count = 0;
    for (Task &task : m_tasks) {
        if (++count > kMaxRunningTransfers)
            break;
        if (!task.transfer)
            startTransfer(task);
    }
}

void KBexilResNetworkSDK::startTransfer(Task &task)
{
    task.transfer = new Transfer(task.args);
    task.transfer->moveToThread(&m_thread);

    // The lambdas capture the id, not the task, because a queued signal may arrive after the task
    // has left the list; the lookup then finds nothing and no function is called.
    connect(task.transfer, &Transfer::progressed, this, [this, id = task.id](int percent) {
        const auto running = findTask(id);
        // A copy, since the function may cancel its own task.
        if (const auto onProgress = running != m_tasks.end() ? running->onProgress : nullptr)
            onProgress(id, percent);
    });
    connect(task.transfer, &Transfer::succeeded, this, [this, id = task.id](const QString &md5) {
        if (const std::optional<Task> ended = takeTask(id))
            ended->onSuccess(id, {ended->args.savePath, md5});
    });
    connect(task.transfer, &Transfer::failed, this,
            [this, id = task.id](const DownloadFailInfo &info) {
                if (const std::optional<Task> ended = takeTask(id))
                    ended->onFail(id, info);
            });
    // The transfer already belongs to the worker thread, so this call is queued there and returns
    // at once.
    QMetaObject::invokeMethod(task.transfer, &Transfer::start);
}

std::list<KBexilResNetworkSDK::Task>::iterator KBexilResNetworkSDK::findTask(const QString &taskId)
{
    return std::find_if(m_tasks.begin(), m_tasks.end(),
                        [&](const Task &task) { return task.id == taskId; });
}

std::optional<KBexilResNetworkSDK::Task> KBexilResNetworkSDK::takeTask(const QString &taskId)
{
    const auto found = findTask(taskId);
    if (found == m_tasks.end())
        return std::nullopt;
    // The task is moved out before its entry is erased, so the caller can still use its functions
    // and arguments, and those functions may start or cancel downloads themselves.
    Task task = std::move(*found);
    m_tasks.erase(found);
    if (task.transfer)
        task.transfer->deleteLater();
    startWaitingTasks();
    return task;
}
