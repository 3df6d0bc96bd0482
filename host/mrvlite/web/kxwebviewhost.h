#pragma once

#include <QHash>
#include <QString>

class KxWebViewContainer;
class QWebEngineProfile;

/// What the browsers of the process share.
class KxWebViewHost
{
public:
    static KxWebViewHost *instance();

    /// Notes that a kind of page has a browser now.
    void addInstance(const QString &pageFlag, const KxWebViewContainer *container);

    /// Browsers with the same cache folder share their cookies and storage. An empty folder selects
    /// the suite's own.
    QWebEngineProfile *profile(const QString &cachePath);
    /// Called when every browser is gone.
    void releaseProfiles();

    /// Replaces the script that runs in every top frame before the page's own.
    void setStartupScript(const QString &source);

private:
    void installStartupScript(QWebEngineProfile *profile) const;

    QHash<QString, QWebEngineProfile *> m_profiles;
    QString m_startupScript;
};

class KWebViewDebugFlag
{
public:
    /// "webview/debug" in the configuration centre.
    static bool IsEnableWebDebug();
};
