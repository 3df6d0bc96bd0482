#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/eventfd.h>

namespace {

int signalCounter = -1;

} // namespace

void catchQuitSignals()
{
    signalCounter = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (const int number : {SIGTERM, SIGINT})
        std::signal(number, [](int) { eventfd_write(signalCounter, 1); });
}

void connectQuitSignals()
{
    // The counter is never read, so that a loop that starts later ends too.
    auto *notifier = new QSocketNotifier(signalCounter, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp,
                     [] { QCoreApplication::exit(0); });
}
