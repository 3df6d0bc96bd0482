#pragma once

#include "companions/kbexilcorelite/interfaces.h"
#include "khalixium/khalixbrowserpage.h"
#include "libraryparams.h"

#include <QElapsedTimer>
#include <QTimer>

class KBexilHalixLoadingWidget;
class KHalixBexilLibraryPageJSAPI;
class KHalixTab;

/// The document library page: the library's web application, or the preview of one of its
/// documents, behind a loading placeholder. The host may invoke its signals and slots by name.
class KHalixLibraryPage : public KHalixBrowserPageBase
{
    Q_OBJECT

public:
    explicit KHalixLibraryPage(QWidget *parent);
    /// Reports the stay, when the page's parameters asked for that.
    ~KHalixLibraryPage() override;

    /// The first address that was found stays for the life of the process.
    static QString libraryPageUrl();

    WidgetType type() const override { return WidgetType::Library; }
    QString getTitle() const override { return {}; }

    KHalixSubPage *createSubPage(KHalixSubPages *subPages) override;
    void notifyCommand(const QString &command) override;
    void setNotifyParams(const KAppContext &context) override;
    bool openFiles(const QStringList &files, const QVariantList &values, ProxyStrategy strategy,
                   KHalixSubPage *subPage, const QVariantMap &options) override;

signals:
    void appObjectClick(const QString &action, const QVariantMap &params);

public slots:
    void onReload() override;
    /// The page's script is ready.
    void onWebLoadFinished();
    void onTitleTextChange();
    void onTabAddFinished(KHalixTab *tab);
    void onOpenHalixBrowser(const QString &url);
    void onSetIsAllowQuickAccessAndShortCut(bool allow);

protected:
    bool event(QEvent *event) override;
    void attachBrowserWidget(KHalixBrowserWidgetBase *widget) override;
    void onCreatingApi(KxWebViewContainer *container, QObject **api) override;
    void onWebviewCreated(KxWebViewContainer *container) override;
    void onLoadFinished(bool ok) override;

private slots:
    void updateCookies();

private:
    using State = IKBexilPageStateListener::State;

    void readParams(const QString &text);
    void pushPendingInfo();
    void followTab(KHalixTab *tab);

    QString appId() const;
    void reportState(State state);
    void reportOpened();
    void reportStay() const;

    LibraryPageParams m_params;
    QElapsedTimer m_stay;
    /// The current document's script has reported ready.
    bool m_scriptReady = false;
    /// The script hears the latest information once for each text that brought some.
    int m_pendingInfoPushes = 0;
    KBexilHalixLoadingWidget *m_placeholder = nullptr;
    /// From a load that succeeded to the script's readiness; at its end the placeholder offers a
    /// retry. A script that reports ready later still shows the page.
    QTimer m_readyWait;
    /// From the start of the page's own load or a retry to the end of that load; at its end the
    /// placeholder offers a retry.
    QTimer m_loadLimit;
    /// A child of the browser's container.
    QPointer<KHalixBexilLibraryPageJSAPI> m_api;
    QPointer<KHalixTab> m_tab;
};
