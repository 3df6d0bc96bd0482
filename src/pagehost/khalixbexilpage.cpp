#include "khalixbexilpage.h"

#include "common/companions.h"
#include "common/moduleidentity.h"
#include "common/pageutils.h"
#include "kbexilhalixloadingwidget.h"
#include "kbexilpagewebwidget.h"
#include "khalixbexilbrowsersubpage.h"
#include "khalixbexilpagecreate.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"
#include "os/keymessage.h"
#include "pageactions.h"
#include "storeapi/khalixbexilapi.h"

#include <QDateTime>
#include <QStackedLayout>
#include <QUrlQuery>

namespace {

constexpr qint64 kTitleConfigGroup = 11751;
constexpr int kSlowSeconds = 3;
constexpr int kFailureSeconds = 20;

void openPayWindow(const QString &url)
{
    if (IKBexilCoreLite *core = getBexilCoreLite())
        core->openUnifyPayWindow(url, {}, nullptr, nullptr, {});
    else
        KxLoggerLite::writeWarning("KHalixBexilPage::doParseNotifyParam",
                                   "bexilcorelite is nullptr");
}

} // namespace

KHalixBexilPage::KHalixBexilPage(QWidget *parent)
    : KHalixAppPage(parent)
    , m_creationTime(QDateTime::currentMSecsSinceEpoch())
{
    KHalixBexilPageCreate::instance().init(GetSelfModuleDir());
    m_title = tr("BexilPage");
    initZdqcomb();
}

// Loading

void KHalixBexilPage::load()
{
    if (m_layout)
        return;
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    createPlaceholder();
    createWebWidget();
    setProperty("qtspyName", "KHalixBexilPage");
    KHalixApplication::instance()->documentRecords()->prepare(
        KHalixDocumentRecords::Kind::StorePage);
}

void KHalixBexilPage::createPlaceholder()
{
    KBexilHalixLoadingWidget::Options options{
        tr("Loading"), tr("Your current network speed is slow, please wait"),
        tr("Loading failed, please try again..."), tr("retry")};
    options.slowSeconds = kSlowSeconds;
    options.failureSeconds = kFailureSeconds;

    m_placeholder = new KBexilHalixLoadingWidget(this, options);
    m_placeholder->setProperty("qtspyName", "KHalixBexilPage_Loading");
    m_layout->addWidget(m_placeholder);
    m_placeholder->startLoading(true);
    connect(m_placeholder, &KBexilHalixLoadingWidget::signalReload, this,
            &KHalixBexilPage::onRefreshPage);
    connect(m_placeholder, &KBexilHalixLoadingWidget::signalTimeout, this,
            &KHalixBexilPage::onLoadingTimeout);
    connect(this, &KHalixBexilPage::sigLoadFailed, m_placeholder,
            &KBexilHalixLoadingWidget::onLoadError);
}

void KHalixBexilPage::createWebWidget()
{
    const QString url =
        urlWithRequest(storePageUrl(), m_pendingDetail.action, m_pendingDetail.params);
    m_webWidget = new KBexilPageWebWidget(this, url);
    m_layout->addWidget(m_webWidget);
    m_webWidget->init(url, "khalix_bexil_page");

    if (KxWebViewContainer *browser = container()) {
        static bool isFirstInProcess = true;
        browser->setBrowserTraceInfo(KxWebViewContainer::TraceKind::PageCreated, m_creationTime);
        browser->setProperty("loadplugindll", int(std::exchange(isFirstInProcess, false)));
    }
}

KxWebViewContainer *KHalixBexilPage::container() const
{
    return m_webWidget ? m_webWidget->container() : nullptr;
}

void KHalixBexilPage::onCreatingApi(KxWebViewContainer *container, QObject **api)
{
    auto *storeApi = new KHalixBexilAPI(container, false);
    storeApi->init();
    *api = storeApi;
    onConnectingApi(api);
}

void KHalixBexilPage::onConnectingApi(QObject **api)
{
    using Api = KHalixBexilAPI;
    using Page = KHalixBexilPage;
    auto *storeApi = qobject_cast<Api *>(*api);
    if (!storeApi)
        return;
    storeApi->followActivation(initialSubPage());
    connect(this, &Page::searchWords, storeApi, &Api::onSearchTemplate);
    connect(this, &Page::bexilWidgetDetail, storeApi, &Api::onBexilWidgetDetail);
    connect(this, &Page::commonBexilPageDetail, storeApi, &Api::onCommonBexilPageShowDetail);
    connect(this, &Page::appObjectClick, storeApi, &Api::onAppObjectClick);
    connect(this, &Page::doClosePage, storeApi, &Api::onDoClosePage);
    connect(this, &Page::boardcastPendantChangedMessage, storeApi,
            &Api::onBoardcastPendantChangedMessage);

    connect(storeApi, &Api::openHalixBrowser, this, &Page::onOpenHalixBrowser);
    connect(storeApi, &Api::jsCloseBexilPage, this, &Page::onJsCloseBexilPage);
    connect(storeApi, &Api::closeDetainStatusChange, this, &Page::onCloseDetainStatusChange);
    connect(storeApi, &Api::sigLoadFinish, this, &Page::onWebLoadFinished);
    connect(storeApi, &Api::regPushUIEventHandler, this, &Page::onRegPushUIEventHandler);
}

void KHalixBexilPage::onLoadFinished(bool ok)
{
    if (!ok)
        emit sigLoadFailed();
}

void KHalixBexilPage::onWebLoadFinished()
{
    if (m_timedOut || !m_webWidget)
        return;
    m_webWidget->showWebWidget();
    m_layout->setCurrentWidget(m_webWidget);
    if (!std::exchange(m_pendingReplayed, true))
        replayPendingRequests();
    m_placeholder->stopLoading();
}

void KHalixBexilPage::replayPendingRequests()
{
    // They are kept, so that the document of a retry receives them too.
    if (!m_pendingDetail.action.isEmpty())
        emit commonBexilPageDetail(m_pendingDetail.action, m_pendingDetail.params);
    if (const auto &[action, entrance, order] = m_pendingAppClick; !entrance.isEmpty())
        emit appObjectClick(action, entrance, order, m_title);
}

void KHalixBexilPage::onDocumentReplaced()
{
    m_pendingReplayed = false;
    m_closeDetained = false;
}

void KHalixBexilPage::onLoadingTimeout()
{
    m_timedOut = true;
}

void KHalixBexilPage::loadErrorPage()
{
    if (m_layout)
        m_layout->setCurrentWidget(m_placeholder);
}

void KHalixBexilPage::onRefreshPage()
{
    if (!m_webWidget)
        return;
    m_timedOut = false;
    m_placeholder->startLoading(true);
    m_layout->setCurrentWidget(m_placeholder);

    // A retry always starts from the plain address. Loading one that differs only in its fragment
    // would not fetch anything.
    const QString url = storePageUrl();
    if (container() && container()->url().matches(url, QUrl::RemoveFragment))
        container()->reload(true);
    else
        m_webWidget->reload(url, "kbexilpage");
}

// Requests of the host

void KHalixBexilPage::notifyCommand(const QString &command)
{
    const QList<RequestMap> maps = parseCommand(command);
    for (const RequestMap &map : maps)
        doParseNotifyParam(map);
}

void KHalixBexilPage::setNotifyParams(const KAppContext &context)
{
    commandAppShowDetail(context);

    const QUrlQuery query(context.params.value("notifyParams").toString());
    const bool keepsEntrance = context.appId != KAppMgr::kLibraryAppId
                               && !query.queryItemValue("client_entrance").isEmpty();
    notifyCommand(keepsEntrance
                      ? query.toString()
                      : withClientEntrance(query.toString(), clientEntranceName(context)));

    RequestMap map;
    for (auto it = context.params.begin(); it != context.params.end(); ++it)
        map.insert(it.key(), it.value().toString());
    doParseNotifyParam(map);
}

void KHalixBexilPage::commandAppShowDetail(const KAppContext &context)
{
    const QString entrance = clientEntranceName(context);
    if (entrance.isEmpty())
        return;
    const QUrlQuery query(context.params.value("notifyParams").toString());
    appShowDetail(query.queryItemValue("action"), entrance,
                  context.params.value("entryOrder").toString().toInt());
}

bool KHalixBexilPage::openFiles(const QStringList &files, const QVariantList &values,
                                ProxyStrategy strategy, KHalixSubPage *subPage,
                                const QVariantMap &options)
{
    if (files.isEmpty())
        return true;
    RequestMap map;
    addPairs(map, files.first(), ';');
    doParseNotifyParam(map);
    if (newDocument({}, values, strategy, subPage, options))
        bringToFront(this);
    return true;
}

void KHalixBexilPage::doParseNotifyParam(const RequestMap &map)
{
    const std::optional<PageRequest> request = pageRequestFor(map);
    if (!request)
        return;
    if (request->action != "autoOpenBexilPay")
        commonBexilPageShowDetail(request->action, jsonObjectToString(request->params));
    else if (map.contains("payUrl"))
        openPayWindow(textFromHex(map.value("payUrl")));
}

void KHalixBexilPage::commonBexilPageShowDetail(const QString &action, const QString &params)
{
    if (m_webWidget)
        emit commonBexilPageDetail(action, params);
    else
        m_pendingDetail = {action, params};
}

void KHalixBexilPage::appShowDetail(const QString &action, const QString &entrance, int order)
{
    if (m_webWidget)
        emit appObjectClick(action, entrance, order, m_title);
    else
        m_pendingAppClick = {action, entrance, order};
}

void KHalixBexilPage::onAvatarPendantChangedNotify(const QVariantMap &pendant)
{
    emit boardcastPendantChangedMessage("avatarpendant", JsonHelper::variantMapSerialize(pendant));
}

// The tab and the window

KHalixSubPage *KHalixBexilPage::createSubPage(KHalixSubPages *subPages)
{
    m_subPage = new KHalixBexilBrowserSubPage(subPages);
    connect(m_subPage, &KHalixSubPage::subPageActived, this, &KHalixBexilPage::onSubPageActived);
    connect(m_subPage, &KHalixBexilBrowserSubPage::doClosePage, this,
            &KHalixBexilPage::doClosePage);
    return m_subPage;
}

void KHalixBexilPage::onSubPageActived()
{
    if (KxWebViewContainer *browser = container())
        browser->notify(KxWebViewContainer::Notification::Activated);
}

void KHalixBexilPage::onFaviconChange(const QList<QIcon> &icons)
{
    KHalixTab *tab = initialSubPage() ? initialSubPage()->getTab() : nullptr;
    if (tab && !icons.isEmpty())
        tab->setIcon(icons.first());
}

void KHalixBexilPage::onCloseDetainStatusChange(bool detain)
{
    m_closeDetained = detain;
    if (m_subPage)
        m_subPage->answered();
}

void KHalixBexilPage::checkDocument(QObject *context, std::function<void()> checked)
{
    if (KxWebViewContainer *browser = container())
        browser->checkDocument(context, std::move(checked));
    else
        QMetaObject::invokeMethod(context, std::move(checked), Qt::QueuedConnection);
}

void KHalixBexilPage::onJsCloseBexilPage()
{
    // The web application is not told of the close that it asked for itself, but it is told of
    // the user's next one: while detention holds, it alone can let the tab go.
    if (m_subPage)
        m_subPage->closeForPage();
}

void KHalixBexilPage::onOpenHalixBrowser(const QString &url)
{
    openWebLink(url);
}

void KHalixBexilPage::onCefKeyEvent(Qt::KeyboardModifiers modifiers, int key, bool keyDown,
                                    bool &handled)
{
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    const bool isCtrlAltA = (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
                            && (modifiers & Qt::AltModifier) && key == Qt::Key_A;
    if (!window || (modifiers != Qt::ControlModifier && !(isCtrlAltA && isSupportCtrlAltAKey())))
        return;
    os::sendKeyMessage(window, keyDown ? os::KeyMessage::Down : os::KeyMessage::Up, key);
    handled = true;
}

// The configured title

void KHalixBexilPage::initZdqcomb()
{
    IKBexilCoreLite *core = getBexilCoreLite();
    if (!core)
        return;
    core->watchModuleGroup(kTitleConfigGroup, this, SLOT(onZdqConfigNotify(qint64, qint64)));
    if (core->isCombinedConfigReady())
        updateZdqcombConfig();
}

void KHalixBexilPage::updateZdqcombConfig()
{
    if (const IKBexilCoreLite *core = getBexilCoreLite()) {
        const QString title =
            core->combinedConfig(kTitleConfigGroup).value("bexilPageTitle").toString();
        if (!title.isEmpty())
            m_title = title;
    }
    if (m_subPage)
        m_subPage->setWindowTitle(m_title);
}

void KHalixBexilPage::onZdqConfigNotify(qint64 /*revision*/, qint64 group)
{
    if (group == kTitleConfigGroup)
        updateZdqcombConfig();
}
