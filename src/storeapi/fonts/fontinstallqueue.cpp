#include "fontinstallqueue.h"

#include "mrvlite/app/kcoreapplication.h"

#include <QHash>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

/// Owns the one thread of the installs, which it ends before the add-on is unloaded.
class FontInstallQueue : public QObject
{
public:
    FontInstallQueue() { m_worker.setMaxThreadCount(1); }

    ~FontInstallQueue() override
    {
        m_worker.clear();
        m_worker.waitForDone();
    }

    Q_DISABLE_COPY_MOVE(FontInstallQueue)

    void add(const OnlineFontInfo &font, QObject *receiver, FontInstalled then)
    {
        const quint64 id = ++m_lastId;
        const auto isDropped = std::make_shared<std::atomic_bool>(false);
        const QMetaObject::Connection drop =
            connect(receiver, &QObject::destroyed, this, [isDropped] { *isDropped = true; });
        m_waiting.insert(id, {receiver, std::move(then), drop});
        m_worker.start([this, id, font, isDropped] {
            const FontInstallResult result =
                *isDropped ? FontInstallResult::NotUnpacked : installOnlineFont(font);
            QMetaObject::invokeMethod(
                this, [this, id, result] { finish(id, result); }, Qt::QueuedConnection);
        });
    }

private:
    struct Waiting
    {
        QPointer<QObject> receiver;
        FontInstalled then;
        QMetaObject::Connection drop;
    };

    void finish(quint64 id, FontInstallResult result)
    {
        const Waiting waiting = m_waiting.take(id);
        disconnect(waiting.drop);
        if (waiting.receiver)
            waiting.then(result);
    }

    /// Touched on the GUI thread only.
    QHash<quint64, Waiting> m_waiting;
    quint64 m_lastId = 0;
    /// One thread, so that the results come in the order of the requests, and two installs never
    /// share a package.
    QThreadPool m_worker;
};

} // namespace

void installOnlineFontLater(const OnlineFontInfo &font, QObject *receiver, FontInstalled then)
{
    if (auto *queue = applicationService<FontInstallQueue>())
        queue->add(font, receiver, std::move(then));
    else
        then(FontInstallResult::NotUnpacked);
}
