/*
 * Keeps one web engine profile for each cache folder, so that browsers with the same folder share
 * cookies and storage. profile() creates and configures them on demand, and setStartupScript()
 * reaches both those that exist and those made later. They live until releaseProfiles().
 */
#include "kxwebviewhost.h"

#include "kxwebviewcontainer.h"
#include "orx/dirs.h"
#include "orx/journal.h"
#include "orx/settings.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

KxWebViewHost *KxWebViewHost::instance()
{
    static KxWebViewHost host;
    return &host;
}

void KxWebViewHost::addInstance(const QString &pageFlag, const KxWebViewContainer *container)
{
    // Only writes a journal entry; the container is not kept.
    if (container)
        orx::journal::action("addInstance", {{"pageFlag", pageFlag}});
}

QWebEngineProfile *KxWebViewHost::profile(const QString &cachePath)
{
    const QString folder = cachePath.isEmpty() ? orx::dirs::officeHome() + "/browser" : cachePath;
    // A reference into the map: a new folder gets a null entry, which the assignment below fills
    // in.
    QWebEngineProfile *&profile = m_profiles[folder];
    if (profile)
        return profile;

    // For a folder ending in "/browser" the name is "browser" and the storage lies in
    // "/browser/storage".
    profile = new QWebEngineProfile(QFileInfo(folder).fileName());
    profile->setPersistentStoragePath(folder + "/storage");
    profile->setCachePath(folder + "/cache");
    // Cookies stay in memory and last as long as the profile, although other storage goes to disk.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Or a click would have the desktop start the program of any scheme that Chromium does not
    // know (BrowserPage refuses the schemes that it does know).
    profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    installStartupScript(profile);
    return profile;
}

void KxWebViewHost::releaseProfiles()
{
    // The pages must be gone by now, since a QWebEnginePage needs its profile as long as it lives.
    qDeleteAll(m_profiles);
    m_profiles.clear();
}

void KxWebViewHost::setStartupScript(const QString &source)
{
    if (source == m_startupScript)
        return;
    m_startupScript = source;
    // Documents already shown are not touched; the script runs when the next one is created.
    for (QWebEngineProfile *profile : qAsConst(m_profiles))
        installStartupScript(profile);
}

void KxWebViewHost::installStartupScript(QWebEngineProfile *profile) const
{
    QWebEngineScript script;
    script.setSourceCode(m_startupScript);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // In the main world the script shares its variables with the page's own scripts, and it runs
    // before them.
    script.setWorldId(QWebEngineScript::MainWorld);
    // Removes every script of the profile, not just the previous startup script. With an empty
    // source nothing is put back.
    profile->scripts()->clear();
    if (!m_startupScript.isEmpty())
        profile->scripts()->insert(script);
}

bool KWebViewDebugFlag::IsEnableWebDebug()
{
    return orx::kcc::flushRead("webview/debug", false).toBool();
}
