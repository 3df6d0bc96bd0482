#pragma once

#include "kappmgr.h"
#include "kdomainmgr.h"
#include "kpluginmanager.h"
#include "orx/i18n.h"

#include <QApplication>
#include <QMutex>
#include <QPointer>

#include <vector>

/// The application object of every host. The folders (orx::dirs::init) and the deployment
/// (orx::deployment::load) are set up before it is constructed.
class KCoreApplication : public QApplication
{
    Q_OBJECT

public:
    /// What Qt and the browser need to be told before any application object exists. A headless
    /// process needs no display.
    static void prepareProcess(bool headless);

    KCoreApplication(int &argc, char **argv);
    ~KCoreApplication() override;

    /// Null when the process has no such application object.
    static KCoreApplication *instance();

    KAppMgr *getAppMgr() { return &m_appMgr; }
    KDomainMgr *getDomainMgr() { return &m_domainMgr; }
    KPluginManager *getPluginMgr() { return &m_pluginMgr; }
    orx::KAppTranslators *translator() { return &m_translators; }

    /// Whether modal dialogs close at once as cancelled, as they do in a headless process.
    void setDismissesDialogs(bool dismiss);

    /// Takes over a parentless object until shutDown(). Safe on any thread. See applicationService.
    void adoptService(QObject *service);

    /// Ends everything that may run an add-on's code, so that add-ons can be unloaded: waits for
    /// the global thread pool, then deletes the services, newest first.
    virtual void shutDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void recordUnopenedUrl(const QUrl &url);

private:
    QObject *takeNewestService();

    KAppMgr m_appMgr;
    KDomainMgr m_domainMgr;
    KPluginManager m_pluginMgr;
    orx::KAppTranslators m_translators;
    QMutex m_servicesMutex;
    std::vector<QObject *> m_services;
};

/// The one object of a QObject class: made on first use, living on the GUI thread, and deleted when
/// the application shuts down, after which this is null. Call it for a class from one library only.
template<typename Service>
Service *applicationService()
{
    static const QPointer<Service> instance = []() -> Service * {
        KCoreApplication *app = KCoreApplication::instance();
        if (!app)
            return nullptr;
        auto *service = new Service;
        app->adoptService(service);
        return service;
    }();
    return instance;
}
