#include "kappmgr.h"

#include "kcoreapplication.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

KAppObject::KAppObject(QVariantMap properties)
    : m_properties(std::move(properties))
{}

QVariant KAppObject::property(const QString &key) const
{
    return m_properties.value(key);
}

bool KAppObject::isLoaded() const
{
    return m_properties.value("loaded", true).toBool();
}

KAppMgr *KAppMgr::getInstance()
{
    KCoreApplication *app = KCoreApplication::instance();
    return app ? app->getAppMgr() : nullptr;
}

void KAppMgr::loadList()
{
    QVariantMap list = tolmar::readJsonFile(orx::dirs::settingsFile("apps.json")).toVariantMap();

    QVariantMap library{
        {"name", "Document Library"}, {"pageType", "pageBexilThirdApp"}, {"widgetType", 70}};
    library.insert(list.value(kLibraryAppId).toMap());
    list.insert(kLibraryAppId, library);

    m_apps.clear();
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        m_apps.insert(it.key(), std::make_shared<KAppObject>(it.value().toMap()));
}

const KAppObject *KAppMgr::getApp(const QString &appId) const
{
    return m_apps.value(appId).get();
}

KAppRunner *KAppMgr::getAppRunner() const
{
    return m_runner.get();
}

void KAppMgr::setAppRunner(std::unique_ptr<KAppRunner> runner)
{
    m_runner = std::move(runner);
}

void KAppMgr::notify(AppMgr::KAppNotify &notification) const
{
    if (notification.id == AppMgr::KAppNotify::QueryServices && m_appStoreProxy)
        notification.result.insert("appstore_proxy", QVariant::fromValue(m_appStoreProxy.get()));
}

void KAppMgr::setAppStoreProxy(std::unique_ptr<AppMgr::IKAppStoreProxy> proxy)
{
    m_appStoreProxy = std::move(proxy);
}
