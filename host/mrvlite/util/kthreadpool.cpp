/*
 * Runs the work on Qt's global pool, so the class has no threads or queue of its own.
 */
#include "kthreadpool.h"

#include <QThreadPool>

namespace mrvlite {

KThreadPool *KThreadPool::globalInstance()
{
    static KThreadPool pool;
    return &pool;
}

void KThreadPool::start(KRunnable *runnable)
{
    QThreadPool::globalInstance()->start([runnable] {
        runnable->run();
        runnable->deleteLater();
    });
}

} // namespace mrvlite
