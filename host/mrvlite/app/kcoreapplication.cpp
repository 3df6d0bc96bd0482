#include "kcoreapplication.h"

#include "mrvlite/ui/kskin.h"
#include "mrvlite/web/kxwebviewhost.h"
#include "orx/dirs.h"
#include "orx/journal.h"
#include "orx/product.h"

#include <QDesktopServices>
#include <QDialog>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr const char *kOpenableSchemes[] = {"file", "http", "https"};

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The off-screen platform complains about every window's size limits, which nobody sees anyway,
/// and Qt about a variable that a headless process need not have.
void hideHeadlessNoise()
{
    static const QtMessageHandler print = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith("This plugin does not support")
                && !message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
                print(type, context, message);
        });
}

} // namespace

void KCoreApplication::prepareProcess(bool headless)
{
    orx::product::setHalixShelllessMode(headless);
#ifdef __GLIBC__
    // A page's bodies and answers come in bursts of blocks of up to 16 MiB. Left to itself, glibc
    // raises its threshold for mapping a block of its own past each one freed, and then keeps such
    // blocks in its heaps once they are freed. From 4 MiB on, a block is mapped and goes back when
    // freed. A download's buffers stay below that, and the heaps keep up to 32 MiB free at their
    // top, so that those are not taken from the system anew each time.
    constexpr int kBlockOfItsOwn = 4 * 1024 * 1024;
    constexpr int kTrimmedPast = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kBlockOfItsOwn);
    mallopt(M_TRIM_THRESHOLD, kTrimmedPast);
#endif
    setApplicationName("halix");
    setAttribute(Qt::AA_ShareOpenGLContexts);
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        // Or the off-screen platform would try to reach that display for OpenGL.
        qunsetenv("DISPLAY");
        hideHeadlessNoise();
    }
}

KCoreApplication::KCoreApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Or the file dialogs would leave their places and history to the user's other Qt programs.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, orx::dirs::appData());
    m_appMgr.loadList();
    m_pluginMgr.loadList();
    new KSkin(this);
#ifdef __SANITIZE_ADDRESS__
    // Qt's off-screen platform never frees its screen.
    __lsan_ignore_object(primaryScreen());
#endif

    if (orx::product::isHalixShelllessMode()) {
        setDismissesDialogs(true);
        for (const char *scheme : kOpenableSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "recordUnopenedUrl");
    }
}

KCoreApplication::~KCoreApplication()
{
    KCoreApplication::shutDown();
    KxWebViewHost::instance()->releaseProfiles();
    for (const char *scheme : kOpenableSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

KCoreApplication *KCoreApplication::instance()
{
    return qobject_cast<KCoreApplication *>(QCoreApplication::instance());
}

void KCoreApplication::setDismissesDialogs(bool dismiss)
{
    if (dismiss)
        installEventFilter(this);
    else
        removeEventFilter(this);
}

void KCoreApplication::adoptService(QObject *service)
{
    service->moveToThread(thread());
    const QMutexLocker lock(&m_servicesMutex);
    m_services.push_back(service);
}

void KCoreApplication::shutDown()
{
    runDeferredDeletes();
    QThreadPool::globalInstance()->waitForDone();
    runDeferredDeletes();
    while (QObject *service = takeNewestService()) {
        delete service;
        runDeferredDeletes();
    }
}

QObject *KCoreApplication::takeNewestService()
{
    const QMutexLocker lock(&m_servicesMutex);
    if (m_services.empty())
        return nullptr;
    QObject *service = m_services.back();
    m_services.pop_back();
    return service;
}

bool KCoreApplication::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = event->type() == QEvent::Show ? qobject_cast<QDialog *>(watched) : nullptr;
    if (dialog && dialog->isModal()) {
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    return QApplication::eventFilter(watched, event);
}

void KCoreApplication::recordUnopenedUrl(const QUrl &url)
{
    orx::journal::action("openUrl", {{"url", url.toString(QUrl::FullyEncoded)}});
}
