#include "khalixapplication.h"

#include "khalixapprunner.h"
#include "khalixcloudfilesmgr.h"
#include "khalixmainwindow.h"
#include "khalixprocesshost.h"
#include "khalixtabbar.h"
#include "mrvlite/cloud/kcloudsvrproxy.h"
#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/util/ancestors.h"
#include "orx/ksafe.h"

KHalixApplication::KHalixApplication(int &argc, char **argv)
    : KCoreApplication(argc, argv)
{
    getAppMgr()->setAppRunner(std::make_unique<KHalixAppRunner>());
    getAppMgr()->setAppStoreProxy(std::make_unique<AppMgr::KAppStoreProxy>());

    setStyle("Fusion");
    setPalette(KDrawHelper::getPaletteFromTheme({}));
    orx::ksafe::setRefusalListener([this](const QString &words) {
        if (KHalixMainWindow *window = currentMainWindow())
            window->showProblem(words);
    });
}

KHalixApplication::~KHalixApplication()
{
    orx::ksafe::setRefusalListener({});
    KHalixApplication::shutDown();
}

KHalixApplication *KHalixApplication::instance()
{
    return qobject_cast<KHalixApplication *>(QCoreApplication::instance());
}

KHalixMainWindow *KHalixApplication::findRelativeHalixMainWindow(QObject *object)
{
    return mrvlite::findAncestor<KHalixMainWindow>(object);
}

KHalixProcessHost *KHalixApplication::processHost()
{
    return applicationService<KHalixProcessHost>();
}

KHalixAppRunner *KHalixApplication::halixAppRunner()
{
    return dynamic_cast<KHalixAppRunner *>(getAppMgr()->getAppRunner());
}

KHalixMainWindow *KHalixApplication::createMainWindow()
{
    auto *window = new KHalixMainWindow;
    m_mainWindows.append(window);
    return window;
}

QList<KHalixMainWindow *> KHalixApplication::mainWindows() const
{
    QList<KHalixMainWindow *> windows;
    for (QWidget *widget : m_mainWindows) {
        if (auto *window = qobject_cast<KHalixMainWindow *>(widget))
            windows.append(window);
    }
    return windows;
}

KHalixMainWindow *KHalixApplication::currentMainWindow() const
{
    KHalixMainWindow *active = findRelativeHalixMainWindow(activeWindow());
    return active ? active : mainWindows().value(0);
}

KHalixMainWindow *KHalixApplication::mainWindowFor(QObject *object) const
{
    KHalixMainWindow *window = findRelativeHalixMainWindow(object);
    return window ? window : currentMainWindow();
}

KCloudSvrProxy *KHalixApplication::cloudSvrProxy()
{
    return applicationService<KCloudSvrProxy>();
}

KHalixCloudFilesMgr *KHalixApplication::cloudFilesMgr()
{
    return applicationService<KHalixCloudFilesMgr>();
}

void KHalixApplication::setModal(bool modal)
{
    m_modalDepth += modal ? 1 : -1;
    for (const KHalixMainWindow *window : mainWindows())
        window->tabBar()->setEnabled(m_modalDepth == 0);
}

void KHalixApplication::shutDown()
{
    while (!m_mainWindows.isEmpty())
        delete m_mainWindows.takeLast();
    KCoreApplication::shutDown();
}
