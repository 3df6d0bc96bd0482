#include "kcustompropshelper.h"

#include "common/kbexilutils.h"
#include "common/writtenfiles.h"
#include "copyorigin.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QQueue>
#include <QThread>
#include <QTimer>

#include <utility>

namespace kbexil {
namespace {

/// Invalid unless the debug switch was on when the process first asked.
QVariant debugSetting(const char *key)
{
    const QString group = "kbexilcommon/kcustomprops/";
    static const bool isDebugging = orx::KPluginsSettings().value(group + "debug").toBool();
    return isDebugging ? orx::KPluginsSettings().value(group + key) : QVariant();
}

void sleepUnlessInterrupted(int milliseconds)
{
    constexpr int kSliceMs = 10;
    const QDeadlineTimer deadline(std::max(milliseconds, 0));
    while (!deadline.hasExpired() && !QThread::currentThread()->isInterruptionRequested())
        QThread::msleep(kSliceMs);
}

/// The parent of every edit's thread and host, so that none of them outlives the add-on, and the
/// order of the edits of each copy.
class RunningEdits : public QObject
{
public:
    /// Returns the thread of the edit that it is to start, if any, not yet started.
    using Step = std::function<QThread *()>;

    ~RunningEdits() override
    {
        const QList<QThread *> threads = findChildren<QThread *>();
        for (QThread *thread : threads)
            thread->requestInterruption();
        for (QThread *thread : threads)
            thread->wait();
    }

    /// Runs the step now when nothing is done to the copy, and else once the steps asked for
    /// before it have run and the edits that they started have ended.
    void runAlone(const QString &copyPath, const Step &step)
    {
        QQueue<Step> &queue = m_queues[copyPath];
        queue.enqueue(step);
        if (queue.size() == 1)
            runFrom(copyPath);
    }

private:
    /// The head of a queue stays in it while it runs, so that a step asked for meanwhile waits. The
    /// end of an edit is followed before it starts: one that fails at once ends within
    /// microseconds.
    void runFrom(const QString &copyPath)
    {
        while (m_queues.contains(copyPath)) {
            const Step step = m_queues[copyPath].head();
            if (QThread *thread = step()) {
                connect(thread, &QThread::finished, this, [this, copyPath] {
                    dropHead(copyPath);
                    runFrom(copyPath);
                });
                thread->start();
                return;
            }
            dropHead(copyPath);
        }
    }

    void dropHead(const QString &copyPath)
    {
        QQueue<Step> &queue = m_queues[copyPath];
        queue.dequeue();
        if (queue.isEmpty())
            m_queues.remove(copyPath);
    }

    QHash<QString, QQueue<Step>> m_queues;
};

} // namespace

/// The caller's side of an edit: the first of the worker's result and the time-out decides it.
class KCustomPropsHelper::KModifyCustomPropsHost : public QObject
{
    Q_OBJECT

public:
    KModifyCustomPropsHost(QString sourcePath, SuccessCallback onSuccess, ErrorCallback onError,
                           QObject *parent)
        : QObject(parent)
        , m_onSuccess(std::move(onSuccess))
        , m_onError(std::move(onError))
        , m_sourcePath(std::move(sourcePath))
    {
        m_sinceStart.start();
    }

    void timeOutAfter(int milliseconds)
    {
        // QTimer::singleShot would leave the add-on's code with the event loop until it fires.
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &KModifyCustomPropsHost::onTimeOut);
        timer->start(milliseconds);
    }

public slots:
    void onSuccess(const QString &source, const QString &copy)
    {
        if (std::exchange(m_finished, true))
            return;
        if (m_onSuccess) {
            m_onSuccess(source, copy);
            reportCustomPropsModify({KModifyCustomPropsErrorInfo::Ok, "success"});
        }
        deleteLater();
    }

    void onError(const QString &source, const KModifyCustomPropsErrorInfo &error)
    {
        if (std::exchange(m_finished, true))
            return;
        if (m_onError) {
            m_onError(source, error);
            reportCustomPropsModify(error);
        }
        deleteLater();
    }

    void onTimeOut() { onError(m_sourcePath, {KModifyCustomPropsErrorInfo::TimeOut, "time out."}); }

private:
    void reportCustomPropsModify(const KModifyCustomPropsErrorInfo &result) const
    {
        KBexilUtils::reportEvent("bexil_common_customprops_modify",
                                 {{"file_path", m_sourcePath},
                                  {"file_size", QString::number(QFileInfo(m_sourcePath).size())},
                                  {"time_cost", QString::number(m_sinceStart.elapsed())},
                                  {"code", QString::number(result.code)},
                                  {"desc", result.desc}});
    }

    SuccessCallback m_onSuccess;
    ErrorCallback m_onError;
    bool m_finished = false;
    QString m_sourcePath;
    QElapsedTimer m_sinceStart;
};

/// Lives on the edit's thread, and ends it.
class KCustomPropsHelper::KModifyCustomPropsWorker : public QObject
{
    Q_OBJECT

public:
    KModifyCustomPropsWorker(QString sourcePath, writtenfiles::Target copy, CustomProps properties)
        : m_sourcePath(std::move(sourcePath))
        , m_copy(std::move(copy))
        , m_properties(std::move(properties))
    {}

signals:
    void onSuccess(const QString &source, const QString &copy);
    void onError(const QString &source, const kbexil::KModifyCustomPropsErrorInfo &error);

public slots:
    void process()
    {
        // Taken before the copy, so that a source that changes meanwhile gives a stale record.
        const CopyOrigin origin = originOf(m_sourcePath, m_properties);
        forgetOrigin(m_copy.path);
        sleepUnlessInterrupted(debugSetting("debugIOSleepMs").toInt());
        const auto result =
            writeCustomProps(m_sourcePath, m_copy.path, m_properties, m_copy.judged);
        if (result.code == KModifyCustomPropsErrorInfo::Ok) {
            writtenfiles::record(m_copy.path, {});
            recordOrigin(m_copy.path, origin);
            emit onSuccess(m_sourcePath, m_copy.path);
        } else {
            emit onError(m_sourcePath, result);
        }
        thread()->quit();
    }

private:
    QString m_sourcePath;
    /// Where the copy goes, and what it may replace there.
    writtenfiles::Target m_copy;
    CustomProps m_properties;
};

void KCustomPropsHelper::modifyCustomProps(const QString &filePath, const QString &subFolder,
                                           const CustomProps &properties,
                                           const SuccessCallback &onSuccess,
                                           const ErrorCallback &onError, int timeoutMs)
{
    const QString debugPath = debugSetting("debugFilePath").toString();
    startModify(QFileInfo(debugPath).isFile() ? debugPath : filePath, subFolder, properties,
                onSuccess, onError, timeoutMs);
}

void KCustomPropsHelper::startModify(const QString &sourcePath, const QString &subFolder,
                                     const CustomProps &properties,
                                     const SuccessCallback &onSuccess, const ErrorCallback &onError,
                                     int timeoutMs)
{
    const QFileInfo source(sourcePath);
    if (!source.exists()) {
        if (onError)
            onError(sourcePath, KModifyCustomPropsErrorInfo::fileNotFound(sourcePath));
        return;
    }

    // A folder that cannot be made shows as a failed copy.
    source.absoluteDir().mkdir(subFolder);
    const QString copyPath = source.absolutePath() + '/' + subFolder + '/' + source.fileName();
    // Only once the application has shut down: the caller goes on with its file unchanged, unless
    // the copy is there already.
    auto *edits = applicationService<RunningEdits>();
    if (!edits) {
        takeOrEdit(sourcePath, copyPath, properties, onSuccess, onError, timeoutMs, nullptr);
        return;
    }
    edits->runAlone(copyPath, [=] {
        return takeOrEdit(sourcePath, copyPath, properties, onSuccess, onError, timeoutMs, edits);
    });
}

QThread *KCustomPropsHelper::takeOrEdit(const QString &sourcePath, const QString &copyPath,
                                        const CustomProps &properties,
                                        const SuccessCallback &onSuccess,
                                        const ErrorCallback &onError, int timeoutMs, QObject *edits)
{
    const CopyOrigin origin = originOf(sourcePath, properties);
    if (hasOrigin(copyPath, origin)) {
        if (onSuccess)
            onSuccess(sourcePath, copyPath);
        return nullptr;
    }
    // A copy that the user changed is theirs: the new one takes a numbered name beside it.
    const writtenfiles::Target target = writtenfiles::replaceableTarget(copyPath);
    if (!hasOrigin(target.path, origin))
        return startWorker(sourcePath, target, properties, onSuccess, onError, timeoutMs, edits);
    if (onSuccess)
        onSuccess(sourcePath, target.path);
    return nullptr;
}

QThread *
KCustomPropsHelper::startWorker(const QString &sourcePath, const writtenfiles::Target &copy,
                                const CustomProps &properties, const SuccessCallback &onSuccess,
                                const ErrorCallback &onError, int timeoutMs, QObject *edits)
{
    if (!edits) {
        if (onError)
            onError(sourcePath, {KModifyCustomPropsErrorInfo::Unset, "edits have ended."});
        return nullptr;
    }
    qRegisterMetaType<KModifyCustomPropsErrorInfo>("KModifyCustomPropsErrorInfo");
    auto *host = new KModifyCustomPropsHost(sourcePath, onSuccess, onError, edits);
    auto *worker = new KModifyCustomPropsWorker(sourcePath, copy, properties);
    auto *thread = new QThread(edits);
    worker->moveToThread(thread);

    // The results are queued without blocking: at shutdown the GUI thread waits for the worker.
    QObject::connect(thread, &QThread::started, worker, &KModifyCustomPropsWorker::process);
    QObject::connect(worker, &KModifyCustomPropsWorker::onSuccess, host,
                     &KModifyCustomPropsHost::onSuccess);
    QObject::connect(worker, &KModifyCustomPropsWorker::onError, host,
                     &KModifyCustomPropsHost::onError);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    host->timeOutAfter(timeoutMs);
    return thread;
}

} // namespace kbexil

#include "kcustompropshelper.moc"
