#include "fontinstallqueue.h"

#include "mrvlite/app/kcoreapplication.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

/// What an install that is not to be gets: the package is no other task's.
FontInstallResult dropPackage(const QString &package)
{
    QFile::remove(package);
    return FontInstallResult::NotUnpacked;
}

/// Owns the one thread of the installs, which it ends before the add-on is unloaded.
class FontInstallQueue : public QObject
{
public:
    FontInstallQueue()
    {
        m_worker.setMaxThreadCount(1);
        m_worker.start(sweepInstallLeftovers);
    }

    ~FontInstallQueue() override
    {
        m_worker.clear();
        m_worker.waitForDone();
    }

    Q_DISABLE_COPY_MOVE(FontInstallQueue)

    void add(const OnlineFontInfo &font, const QString &package, QObject *receiver,
             FontInstalled then)
    {
        const quint64 id = ++m_lastId;
        const auto isDropped = std::make_shared<std::atomic_bool>(false);
        const QMetaObject::Connection drop =
            connect(receiver, &QObject::destroyed, this, [isDropped] { *isDropped = true; });
        m_waiting.insert(id, {receiver, std::move(then), drop});
        // Held from now until the install has deleted it.
        auto hold = std::make_shared<InstallHold>(package, false);
        m_worker.start([this, id, font, package, isDropped, hold] {
            const FontInstallResult result =
                *isDropped
                    ? dropPackage(package)
                    : installOnlineFont(font, package, [isDropped] { return isDropped->load(); });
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
    /// One thread, so that the results come in the order of the requests, and two installs of one
    /// font never run at once.
    QThreadPool m_worker;
};

} // namespace

void sweepFontInstallLeftovers()
{
    applicationService<FontInstallQueue>();
}

void installOnlineFontLater(const OnlineFontInfo &font, const QString &package, QObject *receiver,
                            FontInstalled then)
{
    if (auto *queue = applicationService<FontInstallQueue>())
        queue->add(font, package, receiver, std::move(then));
    else
        then(dropPackage(package));
}
