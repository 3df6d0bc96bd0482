#include "khalixcloudfilesmgr.h"

#include "khalixapplication.h"
#include "khalixmainwindow.h"
#include "mrvlite/cloud/cloudfolder.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/journal.h"
#include "orx/ksafe.h"

void KHalixCloudFilesMgr::downloadAndOpen(const QVariantMap &request)
{
    orx::journal::action("downloadAndOpen", QJsonObject::fromVariantMap(request));
    const QString fileId = request.value("fileid").toString();
    const QString path = cloudFilePath(fileId);
    if (path.isEmpty())
        KxLoggerLite::writeWarning("KHalixCloudFilesMgr", "no such cloud file: " + fileId);
    else if (!orx::ksafe::mayOpen(path))
        KxLoggerLite::writeWarning("KHalixCloudFilesMgr", "not a document: " + fileId);
    else if (KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow())
        window->notifyOpenFiles({path});
}
