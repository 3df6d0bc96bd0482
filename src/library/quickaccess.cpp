#include "quickaccess.h"

#include "mrvlite/app/kappmgr.h"
#include "orx/settings.h"

namespace {

using Operation = AppMgr::IKAppStoreProxy::Operation;

constexpr char kStartPageGroup[] = "kstartpage/officenav_new_v1";
constexpr char kOrderGroup[] = "seqEntry/AppcenterEntrys";

const KAppObject *findApp(const QString &appId)
{
    const KAppMgr *manager = KAppMgr::getInstance();
    return manager ? manager->getApp(appId) : nullptr;
}

AppMgr::IKAppStoreProxy *appStoreProxy()
{
    AppMgr::KAppNotify query{AppMgr::KAppNotify::QueryServices, {}};
    if (const KAppMgr *manager = KAppMgr::getInstance())
        manager->notify(query);
    return query.result.value("appstore_proxy").value<AppMgr::IKAppStoreProxy *>();
}

QStringList quickAccessAppIds()
{
    if (AppMgr::IKAppStoreProxy *proxy = appStoreProxy()) {
        QVariant answer;
        proxy->execute(Operation::ListQuickAccess, answer, KAppContext(), nullptr);
        return answer.toStringList();
    }
    orx::KPluginsSettings settings;
    settings.beginGroup(kStartPageGroup);
    settings.beginGroup(kOrderGroup);
    return settings.childKeys();
}

bool addToQuickAccessBySettings(const QString &appId)
{
    orx::KPluginsSettings settings;
    settings.beginGroup(kStartPageGroup);
    settings.beginGroup(kOrderGroup);
    const int position = int(settings.childKeys().size());
    settings.endGroup();
    return settings.store({{"custEntry/" + appId, QVariant()},
                           {"userEntry/" + appId, true},
                           {QString(kOrderGroup) + '/' + appId, position}});
}

} // namespace

bool isInQuickAccess(const QString &appId)
{
    return findApp(appId) && quickAccessAppIds().contains(appId);
}

bool addToQuickAccess(const QString &appId)
{
    const KAppObject *app = findApp(appId);
    if (!app)
        return false;
    AppMgr::IKAppStoreProxy *proxy = appStoreProxy();
    if (!proxy)
        return addToQuickAccessBySettings(appId);
    KAppContext context;
    context.params = {{"entryId", appId}, {"action", ""}, {"type", 1}};
    QVariant answer;
    return proxy->execute(Operation::AddToQuickAccess, answer, context, app);
}
