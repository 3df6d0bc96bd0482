#include "khalixbexilapi.h"

#include "cloud/kxaipvxsummaryinvoker.h"
#include "common/kbexilutils.h"
#include "mrvlite/app/kappmgr.h"
#include "mrvlite/app/kpluginmanager.h"

#include <QFileInfo>

namespace {

bool isLibraryAppInstalled()
{
    const QString pageType = KBexilUtils::getAppString(KAppMgr::kLibraryAppId, "pageType");
    if (pageType != "pageBexil")
        return pageType == "pageBexilThirdApp";

    const QString pluginName = KBexilUtils::getAppString(KAppMgr::kLibraryAppId, "pluginName");
    QString path;
    if (!kpluginconfig::hasPlugin(pluginName, path))
        KBexilUtils::getAddonDllPath(pluginName, path);
    const QString folder = QFileInfo(path).isDir() ? path : QFileInfo(path).path();
    return QFileInfo(QString("%1/%2.json").arg(folder, KAppMgr::kLibraryAppId)).isFile();
}

} // namespace

void KHalixBexilAPI::querySupportInterface(KxWebViewJSContext &context)
{
    static const QStringList capabilities = detectCapabilities();
    setResult(context, capabilities);
}

QStringList KHalixBexilAPI::detectCapabilities() const
{
    const KxAiPvxSummaryInvoker *presentationAi = KxAiPvxSummaryInvoker::instance();
    const std::pair<bool, QStringList> groups[] = {
        {true, {"saveIconToSvg", "onlineFont", "getZdqCombConfig"}},
        {canAddSupportInterface("khalixchuangkit"), {"chuangkit", "chuangkitExist"}},
        {canAddSupportInterface("khalixbanber"), {"banber"}},
        {canAddSupportInterface("khalixresume"), {"resume", "paper", "paglo", "liteeditor"}},
        {canAddSupportInterface("khalixthirdapp"), {"testpaper", "caiji"}},
        {checkAppIsValid(kIdPhotoAppId), {"ZhengJianZhao"}},
        {true,
         {"closedetain", "vipInfoChange", "downloadCollection", "onlinePicture", "processon",
          "resourceToCloudSwitch", "openSaveFileDialog", "localstoragedb", "openByCloudDocsPage",
          "regedit", "diskOrCloudCache", "encodeUrl", "common.profile.getProfileInfo",
          "bexil.util.createDesktopShortCut", "templateAutoOpen", "addcustomprops",
          "getAppInfoList", "qlxaigc", "pvxaigc"}},
        {presentationAi->isCompatible(), presentationAi->supportInterfaces()},
        {isLibraryAppInstalled(), {"libraryapp"}},
        {true,
         {"libraryapppage", "listenBexilPayDlg", "openCloudFileShareLink", "mallAITemplate",
          "connectTabBeforeActive", "iconColorChange", "poQlxAiGenEntry", "authorizePath"}},
    };
    QStringList capabilities;
    for (const auto &[isPresent, names] : groups) {
        if (isPresent)
            capabilities += names;
    }
    return capabilities;
}

bool KHalixBexilAPI::canAddSupportInterface(const QString &pluginName) const
{
    return KBexilUtils::isPluginConfigured(pluginName);
}

bool KHalixBexilAPI::checkAppIsValid(const QString &appId) const
{
    const KAppMgr *manager = KAppMgr::getInstance();
    return manager && manager->getApp(appId);
}
