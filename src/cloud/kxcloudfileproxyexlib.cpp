/*
 * Loads the store core's library during construction and resolves the one export through which
 * share links are opened. The resulting function pointer is the whole state: it stays null when a
 * step fails, and openCloudFileSharelink() then refuses.
 */
#include "kxcloudfileproxyexlib.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/monitoring.h"
#include "mrvlite/app/kpluginmanager.h"
#include "orx/pluginconfig.h"

#include <QLibrary>

namespace {

constexpr char kStoreCore[] = "kbexilcorelite";

void monitorLoadFailure(const LoadFailure &failure)
{
    SREMonitorRecord record;
    record.module = "resapply";
    record.operation = "KxCloudFileProxyExLib::tryInit";
    record.result = QString("error_code %1, error_desc %2").arg(failure.code, failure.description);
    postMonitorRecord(record);
}

} // namespace

KxCloudFileProxyExLib::KxCloudFileProxyExLib(QObject *parent)
    : QObject(parent)
{
    tryInit();
}

bool KxCloudFileProxyExLib::openCloudFileSharelink(const QString &fileId, const QString &groupId,
                                                   SharelinkCallback callback) const
{
    if (!m_openSharelink)
        return false;
    m_openSharelink(fileId, groupId, std::move(callback));
    return true;
}

void KxCloudFileProxyExLib::tryInit()
{
    if (KBexilUtils::isAddonFolderExist(kStoreCore))
        load();
    loadListedPlugin(kStoreCore);
}

void KxCloudFileProxyExLib::load()
{
    const QString path =
        kpluginconfig::getPluginPath(kStoreCore) + '/' + orx::getLibFileName(kStoreCore);
    // A load failure is sent to monitoring and goes no further, so construction still succeeds and
    // callers notice it only by the false they get.
    if (const auto failure = loadCompanion(kStoreCore, path, "KxCloudFileProxyExLib")) {
        monitorLoadFailure(*failure);
        return;
    }
    // The result is null if the library has no such export. The cast is unchecked, so the function
    // type must match the library's real signature.
    m_openSharelink = reinterpret_cast<OpenCloudFileSharelinkFunction>(
        QLibrary::resolve(path, "OpenCloudFileSharelink"));
}
