/*
 * Forwards monitoring records to an entry point resolved at run time from the ulvenbox library.
 */
#include "monitoring.h"

#include "moduleidentity.h"
#include "mrvlite/util/kbxinfoc.h"
#include "orx/pluginconfig.h"

#include <QLibrary>

namespace {

/// Looked up once, also when it is missing.
SREMonitorPostFunction resolveSREMonitorPost()
{
    static const QFunctionPointer entryPoint = QLibrary::resolve(
        GetPluginPath("ulvenbox") + '/' + orx::getLibFileName("ulvenbox"), "SREMonitorPost");
    return reinterpret_cast<SREMonitorPostFunction>(entryPoint);
}

} // namespace

void postMonitorRecord(const SREMonitorRecord &record)
{
    // Checked before the lookup, so that on this platform the library is not even loaded from
    // here.
    if (KBxInfoCDetail::isFirebasePlatform())
        return;
    if (const SREMonitorPostFunction post = resolveSREMonitorPost())
        post(&record);
}
