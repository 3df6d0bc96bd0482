#include "khalixlibrarypage.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/moduleidentity.h"
#include "common/pageopening.h"
#include "common/pageutils.h"
#include "khalixbexillibrarypagejsapi.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixbrowserwidget.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "khalixlibrarysubpage.h"
#include "pagehost/kbexilhalixloadingwidget.h"
#include "pagehost/khalixbexilpagecreate.h"
#include "pagehost/pageactions.h"
#include "webbridge/accountcookies.h"
#include "webbridge/kbexilcommonwebwidget.h"

namespace {

constexpr int kSlowSeconds = 3;
/// Long enough for a script that reports ready after its first requests.
constexpr std::chrono::seconds kReadyWait(5);
/// Long enough for a slow store; a store that stalls before it answers gets no longer.
constexpr std::chrono::seconds kLoadLimit(30);

IKBexilPageStateListener *pageStateListener()
{
    IKBexilCoreLite *core = getBexilCoreLite();
    return core ? core->pageStateListener() : nullptr;
}

/// Nothing for an app that the host has not loaded.
std::optional<DesktopShortcutInfo>
buildDesktopShortcutInfo(const QString &appId, const QString &name, const QString &source)
{
    if (!KBexilUtils::checkAppLoaded(appId))
        return std::nullopt;
    DesktopShortcutInfo info;
    info.name = name;
    info.arguments = QString(R"(/qlxcloudlaunch /run_app "/app_id=%1" "/app_params=" /src=%2)")
                         .arg(appId, source);
    info.iconFolder = KBexilUtils::iconCacheDir();
    info.iconPath = GetSelfModuleDir() + "/mui/default/bexillibrary.ico";
    return info;
}

} // namespace

KHalixLibraryPage::KHalixLibraryPage(QWidget *parent)
    : KHalixBrowserPageBase(parent, "khalix_bexil_third_app_page")
{
    KHalixBexilPageCreate::instance().init(GetSelfModuleDir());
    setWindowTitle(tr("Document Library"));
    m_params.address = libraryPageUrl();
    if (IKBexilPageStateListener *listener = pageStateListener())
        listener->registerPage(this, IKBexilPageStateListener::PageKind::WebApp);

    KBexilHalixLoadingWidget::Options options{
        tr("Loading"), tr("Your current network speed is slow, please wait"),
        tr("Loading failed, please try again..."), tr("retry")};
    options.slowSeconds = kSlowSeconds;
    m_placeholder = new KBexilHalixLoadingWidget(this, options);
    m_placeholder->setProperty("qtspyName", "KHalixLibraryPage_Loading");
    m_placeholder->startLoading(true);
    connect(m_placeholder, &KBexilHalixLoadingWidget::signalReload, this,
            &KHalixLibraryPage::onReload);
    setPlaceholder(m_placeholder);

    m_readyWait.setSingleShot(true);
    m_readyWait.setInterval(kReadyWait);
    connect(&m_readyWait, &QTimer::timeout, m_placeholder, &KBexilHalixLoadingWidget::onLoadError);
    m_loadLimit.setSingleShot(true);
    m_loadLimit.setInterval(kLoadLimit);
    connect(&m_loadLimit, &QTimer::timeout, m_placeholder, &KBexilHalixLoadingWidget::onLoadError);
}

KHalixLibraryPage::~KHalixLibraryPage()
{
    reportStay();
}

QString KHalixLibraryPage::libraryPageUrl()
{
    static QString url;
    if (url.isEmpty())
        url = debugPageUrl("khalixbexillibrary");
    if (url.isEmpty())
        url = KBexilUtils::getServiceUrl("bexilclientweb") + "/bexil-library-app/2023/";
    return url;
}

// Parameters from the host

void KHalixLibraryPage::notifyCommand(const QString &command)
{
    if (command.isEmpty())
        return;
    readParams(command);
    reportOpened();
}

void KHalixLibraryPage::setNotifyParams(const KAppContext &context)
{
    const QStringList texts = parseAppCenterParams(m_params, context);
    for (const QString &text : texts)
        readParams(text);
    reportOpened();
}

bool KHalixLibraryPage::openFiles(const QStringList &files, const QVariantList &values,
                                  ProxyStrategy strategy, KHalixSubPage *subPage,
                                  const QVariantMap &options)
{
    if (!files.isEmpty()) {
        readParams(files.first());
        if (newDocument({}, values, strategy, subPage, options))
            bringToFront(this);
    }
    return true;
}

void KHalixLibraryPage::readParams(const QString &text)
{
    const ParamNews news = parsePageParams(m_params, text, libraryPageUrl());
    if (news.hasEndReport)
        m_stay.start();
    if (news.hasInfo)
        ++m_pendingInfoPushes;
    if (m_scriptReady)
        pushPendingInfo();
}

void KHalixLibraryPage::pushPendingInfo()
{
    for (int count = std::exchange(m_pendingInfoPushes, 0); count > 0 && m_api; --count)
        m_api->pushUIEvent("notifyInfo", m_params.info);
}

// Loading

void KHalixLibraryPage::attachBrowserWidget(KHalixBrowserWidgetBase *widget)
{
    if (!widget)
        return;
    if (!KBexilUtils::isPartnerHost(m_params.address)) {
        close();
        return;
    }
    // Started first, because a load may fail at once.
    m_loadLimit.start();
    widget->load(m_params.address, KBexilCommonWebWidget::getCefCachePath());
    reportState(State::BrowserAttached);
}

void KHalixLibraryPage::onCreatingApi(KxWebViewContainer *container, QObject **api)
{
    using Api = KHalixBexilLibraryPageJSAPI;
    using Page = KHalixLibraryPage;
    *api = m_api = new Api(container, false);
    connect(m_api, &Api::webPageInitialed, this, &Page::onWebLoadFinished);
    connect(this, &Page::appObjectClick, m_api, &Api::onAppObjectClick);
    connect(m_api, &Api::closeRequested, this, &Page::close);
    connect(m_api, &Api::openHalixBrowser, this, &Page::onOpenHalixBrowser);
    connect(m_api, &Api::reloadRequested, this, &Page::onReload);
    connect(m_api, &Api::setIsAllowQuickAccessAndShortCut, this,
            &Page::onSetIsAllowQuickAccessAndShortCut);
    container->setFocusPolicy(KxWebViewContainer::FocusPolicy::NoFocus);
}

void KHalixLibraryPage::onWebviewCreated(KxWebViewContainer *container)
{
    KHalixBrowserPageBase::onWebviewCreated(container);
    // Started from its desktop shortcut, the library has no store page to sign the browser in.
    connect(container, &KxWebViewContainer::browserCreated, this,
            &KHalixLibraryPage::updateCookies);
    if (IKBexilAccountService *account = getBexilAccountService())
        account->connectLoginStatusChange(this, SLOT(updateCookies()));
}

void KHalixLibraryPage::updateCookies()
{
    addCookies(browserWidget()->container(), "home");
}

void KHalixLibraryPage::onLoadFinished(bool ok)
{
    m_loadLimit.stop();
    KHalixBrowserPageBase::onLoadFinished(ok);
    // Every load ends in a way out: at once when it failed, after a wait when its script has not
    // reported ready by then, and at the load limit when it never ends.
    if (!ok)
        emit m_placeholder->onLoadError();
    else if (!m_scriptReady)
        m_readyWait.start();
    reportState(ok ? State::Loaded : State::LoadFailed);
}

void KHalixLibraryPage::onReload()
{
    // The new document reports ready on its own, or the ready wait offers a retry.
    m_scriptReady = false;
    m_readyWait.stop();
    m_loadLimit.start();
    m_placeholder->startLoading(true);
    KHalixBrowserPageBase::onReload();
}

void KHalixLibraryPage::onWebLoadFinished()
{
    m_readyWait.stop();
    m_scriptReady = true;
    pushPendingInfo();
    showBrowserWidget();
    m_placeholder->stopLoading();
    reportState(State::ScriptReady);
    if (!KHalixApplication::findRelativeHalixMainWindow(this))
        return;

    browserWidget()->followDocumentTitle();
    if (!m_params.action.isEmpty())
        emit appObjectClick(m_params.action, m_params.actionParams);
    if (m_api && !m_params.info.isEmpty())
        m_api->notifySupportInterface();
    if (KHalixTab *tab = tabOfPage(this))
        followTab(tab);
}

void KHalixLibraryPage::onOpenHalixBrowser(const QString &url)
{
    openWebLink(url);
}

// The tab

KHalixSubPage *KHalixLibraryPage::createSubPage(KHalixSubPages *subPages)
{
    KHalixApplication::instance()->getPluginCollectInfoMgr()->sendPluginInfoCollect(
        "bexillibrarypage", "qlxoffice", "click");
    auto *subPage = new KHalixLibrarySubpage(subPages, browserWidget(), m_params.appName, {});
    subPage->setShowCustomContextMenu(false);
    if (const auto info =
            buildDesktopShortcutInfo(m_params.appName, tr("Bexil Library"), "pzdesktop"))
        subPage->setShortcutInfo(*info);
    return subPage;
}

void KHalixLibraryPage::onSetIsAllowQuickAccessAndShortCut(bool allow)
{
    if (auto *subPage = qobject_cast<KBexilCommonHalixSubpage *>(initialSubPage()))
        subPage->setAllowQuickAccessAndShortCut(allow);
}

bool KHalixLibraryPage::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        if (const KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this)) {
            connect(window->tabBar(), &KHalixTabBar::tabAddFinished, this,
                    &KHalixLibraryPage::onTabAddFinished, Qt::UniqueConnection);
        }
    }
    return KHalixBrowserPageBase::event(event);
}

void KHalixLibraryPage::onTabAddFinished(KHalixTab *tab)
{
    if (!tab || tab->subPage() != initialSubPage())
        return;
    if (const auto *tabBar = qobject_cast<KHalixTabBar *>(sender()))
        disconnect(tabBar, &KHalixTabBar::tabAddFinished, this, nullptr);
    followTab(tab);
}

void KHalixLibraryPage::followTab(KHalixTab *tab)
{
    m_tab = tab;
    onTitleTextChange();
    connect(tab, &KHalixTab::tabTitleChanged, this, &KHalixLibraryPage::onTitleTextChange,
            Qt::UniqueConnection);
}

void KHalixLibraryPage::onTitleTextChange()
{
    if (m_tab)
        m_tab->setToolTip(m_tab->text());
}

// Reports

QString KHalixLibraryPage::appId() const
{
    return m_params.appName.isEmpty() ? "khalixbexillibrary" : m_params.appName;
}

void KHalixLibraryPage::reportState(State state)
{
    if (IKBexilPageStateListener *listener = pageStateListener())
        listener->reportState(this, state, appId());
}

void KHalixLibraryPage::reportOpened()
{
    reportState(State::Opened);
    KBexilUtils::reportEvent("bexil_common_webpage_perf",
                             {{"load_type", "entranceclick"},
                              {"pagetype", appId()},
                              {"version", "4.0"},
                              {"apptype", KBexilUtils::componentName()}});
}

void KHalixLibraryPage::reportStay() const
{
    if (m_params.endReport.isEmpty())
        return;
    QVariantMap data = m_params.endReport.value("data").toMap();
    data.insert("stay_time", m_stay.elapsed());
    KBexilUtils::reportEvent(m_params.endReport.value("event").toString(), valuesAsText(data));
}
