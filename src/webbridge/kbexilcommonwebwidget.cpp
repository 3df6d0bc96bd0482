#include "kbexilcommonwebwidget.h"

#include "accountcookies.h"
#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/moduleidentity.h"
#include "common/replies.h"
#include "companions/khalixcefpreload/exports.h"
#include "kbexilcommonjsapi.h"
#include "mrvlite/ui/kskin.h"
#include "mrvlite/ui/waitingwidgets.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"
#include "mrvlite/web/kxwebviewhost.h"
#include "mrvlite/web/mrvjscore.h"
#include "orx/i18n.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStackedLayout>

namespace {

constexpr char kLogTag[] = "KBexilCommonWebWidget";

QString millisecondsSince(qint64 mark)
{
    return QString::number(QDateTime::currentMSecsSinceEpoch() - mark);
}

} // namespace

KBexilCommonWebWidget::KBexilCommonWebWidget(QWidget *parent, const QString &appId, int widgetType)
    : KxCommonWebWidget(parent)
    , m_widgetType(widgetType)
    , m_appId(appId)
    , m_timeMark(QDateTime::currentMSecsSinceEpoch())
    , m_loadTimeoutMs(configuredLoadTimeout())
    , m_profiler(appId)
{
    setPageFlag("BexilPage");
    setProperty("qtspyName", "BexilCommonWebWidget");

    if (const auto *skin = QCoreApplication::instance()->findChild<KSkin *>())
        connect(skin, &KSkin::skinChanged, this, &KBexilCommonWebWidget::onSkinChanged);
    onQueryUserAccountInfoState();
    if (IKBexilAccountService *account = getBexilAccountService())
        account->connectLoginStatusChange(this, SLOT(updateCookies()));
}

KBexilCommonWebWidget::~KBexilCommonWebWidget()
{
    if (IBexilUserInfo *userInfo = getBexilUserInfo())
        userInfo->removeListener(this);
}

// Creating the browser

void KBexilCommonWebWidget::init(const QString &url, const QString &appId)
{
    m_timeMark = QDateTime::currentMSecsSinceEpoch();
    m_profiler.markInit();
    logInfo(QString("init appid: %1, url: %2").arg(appId, url));
    KxCommonWebWidget::init(url, appId);
}

QWidget *KBexilCommonWebWidget::createWaitingWidget()
{
    m_waitingWidget = new KCefCacheLoadingWidget(this);
    m_waitingWidget->installEventFilter(this);
    m_timeMark = QDateTime::currentMSecsSinceEpoch();
    return m_waitingWidget;
}

bool KBexilCommonWebWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == m_waitingWidget) {
        KBexilUtils::reportEvent("bexil_common_plugin_load",
                                 {{"plugin_name", m_appId},
                                  {"time", millisecondsSince(m_timeMark)},
                                  {"result", "success"},
                                  {"version", "2.0"}});
        watched->removeEventFilter(this);
    }
    return KxCommonWebWidget::eventFilter(watched, event);
}

void KBexilCommonWebWidget::initWebView()
{
    KxCommonWebWidget::initWebView();
    if (const auto *api = qobject_cast<KBexilCommonJsApi *>(jsApi())) {
        connect(api, &KBexilCommonJsApi::sig_notifyWebPerfCollect, this,
                &KBexilCommonWebWidget::onNotifyWebPerfCollect);
        connect(api, &KBexilCommonJsApi::sig_queryUserAccountInfoState, this,
                &KBexilCommonWebWidget::onQueryUserAccountInfoState);
    }
}

void KBexilCommonWebWidget::loadWebView()
{
    if (!container())
        return;
    container()->createBrowser(getUrl(), getCefCachePath());
    if (QWidget *view = container()->webView()) {
        view->setProperty("EnableMouseDownEditMenu", true);
        view->setProperty("ResetCocoaMenuBar", true);
    }
}

QString KBexilCommonWebWidget::getCefCachePath()
{
    const QString path = khalixcefpreload::storeCachePath();
    QDir().mkpath(path);
    return path;
}

void KBexilCommonWebWidget::onBrowserCreated()
{
    logInfo("onBrowserCreated");
    KxWebViewHost::instance()->addInstance(pageFlag(), container());
    if (container() && m_showsErrorPage) {
        if (m_waitingWidget)
            stackedLayout()->setCurrentWidget(m_waitingWidget);
        KxCommonWebWidget::onBrowserCreated();
        m_showsErrorPage = false;
        m_profiler.markLoadStart();
    } else if (container()) {
        m_profiler.markCefReady();
    }
    updateCookies();
}

void KBexilCommonWebWidget::loadMainPage()
{
    logInfo("loadMainPage");
    if (!container())
        return;
    applyFocusPolicy();
    container()->load(getUrl());
}

void KBexilCommonWebWidget::applyFocusPolicy()
{
    if (takeFocus())
        container()->setFocusPolicy(KxWebViewContainer::FocusPolicy::NoFocus);
}

// The end of a load

void KBexilCommonWebWidget::onLoadedFinished(bool ok)
{
    const QString message = container() ? container()->errorMessage() : QString();
    logInfo(QString("onLoadedFinished status: %1, message: %2").arg(QString::number(ok), message));
    m_profiler.markLoadEnd();
    if (ok) {
        if (m_showsErrorPage)
            showWebWidget();
        return;
    }

    if (!std::exchange(m_failureReported, false))
        m_profiler.reportFailure(message);
    if (container() && m_showsErrorPage)
        KxLoggerLite::writeInfo(kLogTag, "load error page failed.");
    else if (container())
        loadErrorPage();
}

void KBexilCommonWebWidget::onLoadedFinishedWithCode(const QUrl &url, int code)
{
    logInfo(QString("onLoadedFinishedWithCode code: %1 url: %2")
                .arg(QString::number(code), url.toString()));
    const bool isMainDocument = container() && container()->url().toString() == url.toString();
    const bool isFailure = code == 404 || code == 302 || code == 503;
    if (isMainDocument && isFailure && !m_showsErrorPage) {
        m_failureReported = true;
        failLoad(QString("error code: %1").arg(code));
    }
}

void KBexilCommonWebWidget::onLoadedTimeout()
{
    const QString timeout = QString::number(m_loadTimeoutMs);
    logInfo(QString("onLoadedTimeout timeout: %1ms, url: %2, status: %3")
                .arg(timeout, pageUrl(), m_scriptReady ? "ready" : "loading"));
    failLoad(QString("timeout %1").arg(timeout));
}

void KBexilCommonWebWidget::onCefRenderProcAbnormalTerminate(int type)
{
    logInfo(QString("onCefRenderProcAbnormalTerminate type: %1").arg(type));
    m_failureReported = true;
    failLoad("cef render error");
}

void KBexilCommonWebWidget::onBrowserException(int code)
{
    m_profiler.reportFailure("cef browser error");
    KxCommonWebWidget::onBrowserException(code);
}

void KBexilCommonWebWidget::failLoad(const QString &reason)
{
    m_profiler.reportFailure(reason);
    loadErrorPage();
}

void KBexilCommonWebWidget::loadErrorPage()
{
    logInfo("loadErrorPage");
    if (container()) {
        container()->load(getErrorPage());
        disconnect(container(), &KxWebViewContainer::loadFinished, this,
                   &KxCommonWebWidget::onLoadedFinished);
        connect(container(), &KxWebViewContainer::loadFinished, this,
                &KBexilCommonWebWidget::onErrorPageLoadedFinished, Qt::UniqueConnection);
    }
    m_showsErrorPage = true;
}

QString KBexilCommonWebWidget::getErrorPage() const
{
    const QStringList copies = orx::i18n::getFilePaths(GetPluginPath("kbexilcore") + "/mui/",
                                                       "res/web/common/error-net.html");
    return copies.isEmpty() ? KxCommonWebWidget::getErrorPage()
                            : QUrl::fromLocalFile(copies.first()).toString();
}

void KBexilCommonWebWidget::onErrorPageLoadedFinished(bool ok)
{
    if (!ok) {
        // The failure that brought the error page, or one of the error page itself.
        m_failureReported = false;
        return;
    }
    showWebWidget();
    connect(container(), &KxWebViewContainer::loadFinished, this,
            &KxCommonWebWidget::onLoadedFinished);
    disconnect(container(), &KxWebViewContainer::loadFinished, this,
               &KBexilCommonWebWidget::onErrorPageLoadedFinished);
}

void KBexilCommonWebWidget::showWebWidget()
{
    logInfo("showWebWidget");
    stopLoadTimer();
    static bool isFirstInProcess = true;
    if (std::exchange(isFirstInProcess, false))
        reportPluginShow();
    if (!m_showsErrorPage)
        m_profiler.reportSuccess();
    if (container() && container()->webView())
        stackedLayout()->setCurrentWidget(container()->webView());
    setScriptReady();
    emit loadFinished(true);
}

void KBexilCommonWebWidget::reportPluginShow() const
{
    const qint64 startLoadTime = property("startLoadTime").toLongLong();
    if (!startLoadTime)
        return;
    KBexilUtils::reportEvent("bexil_common_plugin_show",
                             {{"plugin_name", m_appId},
                              {"plugin_pageload", millisecondsSince(m_timeMark)},
                              {"contain_download", property("needDownload").toString()},
                              {"plugin_total", millisecondsSince(startLoadTime)},
                              {"version", "1.0"}});
}

// Talking to the page

void KBexilCommonWebWidget::onScriptReady()
{
    logInfo("onScriptReady");
    m_profiler.markScriptReady();
    setScriptReady();
}

void KBexilCommonWebWidget::onNotifyWebPerfCollect()
{
    m_profiler.markScriptReady();
}

void KBexilCommonWebWidget::setScriptReady()
{
    m_scriptReady = true;
    runPendingCallbacks();
}

void KBexilCommonWebWidget::runPendingCallbacks()
{
    for (const auto &callback : std::exchange(m_pendingCallbacks, {}))
        callback();
}

void KBexilCommonWebWidget::callJsWhenReady(const QString &name, const QString &json)
{
    m_pendingCallbacks.emplace_back([self = QPointer(this), name, json] {
        if (self && self->jsApi())
            self->jsApi()->callbackToJS(name, json);
    });
    if (m_scriptReady)
        runPendingCallbacks();
}

void KBexilCommonWebWidget::callbackToJS(const QString &name, const QVariantMap &data)
{
    if (jsApi())
        callJsWhenReady(name, mrvlite::KxCommonJsApi::formatResult(data));
}

void KBexilCommonWebWidget::injectJsObject(const QString &target, const QVariantMap &values)
{
    InjectedValues texts;
    for (auto it = values.begin(); it != values.end(); ++it)
        texts.append({it.key(), JsonHelper::convertVariantToString(it.value())});
    inject(target, texts);
}

void KBexilCommonWebWidget::inject(const QString &target, const InjectedValues &values)
{
    if (target.isEmpty() || values.isEmpty())
        return;
    MRVScriptInjector *injector = GetMRVJSCore()->scriptInjector();
    for (const auto &[name, json] : values)
        injector->addScript(name, QString("%1=%2").arg(name, json), target);
    injector->release();
}

void KBexilCommonWebWidget::onSkinChanged()
{
    if (jsApi())
        jsApi()->callbackToJS("onSkinChanged", {});
    if (auto *skeleton = qobject_cast<KLiteSkeletonWaitingWidgetBase *>(m_waitingWidget))
        skeleton->refresh();
}

// The account

void KBexilCommonWebWidget::updateCookies()
{
    addCookies(container(), "home");
}

void KBexilCommonWebWidget::onQueryUserAccountInfoState()
{
    if (IBexilUserInfo *userInfo = getBexilUserInfo())
        userInfo->addListener(GetSelfModuleName(), this);
}

void KBexilCommonWebWidget::allInfoUpdated(const QVariantMap &info)
{
    const QString json = JsonHelper::variantMapSerialize(okReply(info));
    callJsWhenReady("onAllInfoUpdate", json);
    KxLoggerLite::writeInfo(GetSelfModuleName(),
                            "KBexilCommonWebWidget::onAllInfoUpdate callback to js " + json);
}

void KBexilCommonWebWidget::logInfo(const QString &text) const
{
    KxLoggerLite::writeInfo(kLogTag, QString("[%1] %2").arg(m_appId, text));
}
