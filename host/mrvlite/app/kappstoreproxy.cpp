#include "kappstoreproxy.h"

#include "kappcontext.h"
#include "orx/settings.h"

namespace AppMgr {

bool KAppStoreProxy::execute(Operation operation, QVariant &answer, const KAppContext &context,
                             const KAppObject *app)
{
    const QString key = "quickaccess/apps";
    orx::KCommonSettings settings;
    QStringList appIds = settings.value(key).toStringList();
    if (operation == Operation::ListQuickAccess) {
        answer = appIds;
        return true;
    }

    const QString appId = context.params.value("entryId").toString();
    if (!app || appId.isEmpty())
        return false;
    if (!appIds.contains(appId))
        appIds.append(appId);
    return settings.store(key, appIds);
}

} // namespace AppMgr
