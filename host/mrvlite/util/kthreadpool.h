#pragma once

#include <QObject>

namespace mrvlite {

/// Work for the thread pool. It stays an object of the thread that made it, so the signals that
/// run() emits reach that thread's objects queued.
class KRunnable : public QObject
{
    Q_OBJECT

public:
    virtual void run() = 0;
};

/// The pool that the application waits for before it unloads its add-ons.
class KThreadPool
{
public:
    static KThreadPool *globalInstance();

    /// Takes over the runnable, which is deleted on its own thread after it has run.
    void start(KRunnable *runnable);
};

} // namespace mrvlite
