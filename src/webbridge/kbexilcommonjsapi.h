#pragma once

#include "companions/kbexilcorelite/resources.h"
#include "kbexilcommonhttpaccess.h"
#include "mrvlite/bridge/kxcommonjsapi.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QNetworkReply;
class QNetworkRequest;
struct IUserInfoQueryResult;

namespace kbexilresnetwork {
struct DownloadFailInfo;
}

namespace bexil {
enum class FunctionError { DownloadFailed = 1 };
}

/// The native object behind the JavaScript of every store page.
///
/// Each slot that takes a KxWebViewJSContext& is a JS method of the same name. The sections below
/// name the file that holds their methods.
class KBexilCommonJsApi : public mrvlite::KxCommonJsApi
{
    Q_OBJECT

    // The object, its identity and its signals: kbexilcommonjsapi.cpp
public:
    explicit KBexilCommonJsApi(KxWebViewJsApiRunner *container, QWidget *hostWidget = nullptr);
    ~KBexilCommonJsApi() override;

    void init() override;
    void initHandlers() override;
    QWidget *getParentWidget() override;
    mrvlite::KxCommonWebDialog *createWebDialog(QWidget *parent, int width, int height, bool modal,
                                                bool resizable) override;
    QString getLocalStoragePath() override;

    virtual QString getRegistryInfo() const { return {}; }
    virtual QString getModuleName() const { return "bexil"; }
    virtual QString getModuleVersion() const;
    virtual QString getExtraModuleName() const { return {}; }
    virtual void notifyJsHidePreview() {}

    // For the host's handler objects, which know this class only by its meta-object.
    Q_INVOKABLE QString GetModuleName() const { return getModuleName(); }
    Q_INVOKABLE QWidget *GetHostWidget() const { return m_hostWidget; }
    Q_INVOKABLE void NotifyJsHidePreview() { notifyJsHidePreview(); }
    Q_INVOKABLE void CallbackToJS(const QString &name, const QString &text, bool flag);

signals:
    void showView();
    void webPageInitialed();
    void webScriptReady();
    void sig_notifyWebPerfCollect();
    void sig_queryUserAccountInfoState();
    void hideCloseButton();

public slots:
    void notifyWebPageInitialed(KxWebViewJSContext &) { emit webPageInitialed(); }
    void webLoadFinish(KxWebViewJSContext &) { emit webPageInitialed(); }
    void onScriptReady(KxWebViewJSContext &) { emit webScriptReady(); }
    void notifyWebPerfCollect(KxWebViewJSContext &) { emit sig_notifyWebPerfCollect(); }
    void showWindow(KxWebViewJSContext &) { emit showView(); }
    void writeLogInfo(KxWebViewJSContext &context);

    // Pages may call these; they do nothing and give no answer.
    virtual void isLimitFree(KxWebViewJSContext &) {}
    void showUserInfoTips(KxWebViewJSContext &) {}
    void openBexilPageShowDetail(KxWebViewJSContext &) {}
    void dispatchMethod(KxWebViewJSContext &) {}
    void getDocCustomPropertyValue(KxWebViewJSContext &) {}
    void isActiveDocInCoopMode(KxWebViewJSContext &) {}

protected:
    static constexpr char kLogTag[] = "KBexilCommonJsApi";

    /// Tells the monitoring library, once for each page address.
    void reportLegacyWebApiUse();
    /// Writes a line of the page's to the journal, cut to a few KiB, unless the page has written
    /// its lines of this minute already; the first line past them says that the rest are dropped.
    void writePageLogLine(const QString &tag, const QString &text, bool isError);

private:
    QPointer<QWidget> m_hostWidget;
    QElapsedTimer m_pageLogMinute;
    int m_pageLogLines = 0;

    // Events for the page's push function: api_push.cpp
public:
    /// Dropped while no push function is registered.
    void notifyPushUIEvent(const QString &action, const QString &paramsJson);

public slots:
    void registPushUIEventHandler(KxWebViewJSContext &context);

protected:
    virtual void refreshPendingPushUIEvents();

    /// The actions and parameters that wait for the push function, oldest first.
    QList<std::pair<QString, QString>> m_pendingPushUIEvents;

private:
    QString m_pushHandlerName;

    // Settings, storage and configuration: api_settings.cpp
public slots:
    void getConfig(KxWebViewJSContext &context);
    void getCommonProperty(KxWebViewJSContext &context);
    void setCommonProperty(KxWebViewJSContext &context);
    void getPluginRegeditValue(KxWebViewJSContext &context);
    void setPluginRegeditValue(KxWebViewJSContext &context);
    void getPreviewIdVisible(KxWebViewJSContext &context);
    void setPreviewIdVisible(KxWebViewJSContext &context);
    void isSupportPreviewIdChange(KxWebViewJSContext &context);
    void localStorageBatchGet(KxWebViewJSContext &context);
    void localStorageBatchDelete(KxWebViewJSContext &context);
    void isHitABTest(KxWebViewJSContext &context);
    virtual void getMatchParams(KxWebViewJSContext &context);
    virtual void getZdqCombConfig(KxWebViewJSContext &context);

    virtual void onZdqCombConfigNotify(qint64 revision, qint64 moduleGroupId);

private:
    /// Answers {"msg": message} and logs it.
    static void warnResult(KxWebViewJSContext &context, const QString &message);

    QList<qint64> m_watchedModuleGroupIds;

    // The host's look, its hover preview and the screen: api_look.cpp
public slots:
    void getSkinColorConfig(KxWebViewJSContext &context);
    void getSkinHintConfig(KxWebViewJSContext &context) { getSkinColorConfig(context); }
    void getCurrentSkinName(KxWebViewJSContext &context);
    virtual void showHoverPreview(KxWebViewJSContext &context);
    virtual void hideHoverPreview(KxWebViewJSContext &context);
    virtual void getHoverPreviewStatus(KxWebViewJSContext &context);
    void getDropMenuInfo(KxWebViewJSContext &context);
    void setDropMenuHeight(KxWebViewJSContext &context);
    void getScreenResolution(KxWebViewJSContext &context);
    virtual void getPopupWidgetStatus(KxWebViewJSContext &context);
    void getDesktopPath(KxWebViewJSContext &context);
    void checkNetworkOnline(KxWebViewJSContext &context);

private:
    void forwardToHoverHandler(const QString &method, KxWebViewJSContext &context);

    // Encryption of a page's data for the store: api_encryption.cpp
public slots:
    void rsaAesEncrypt(KxWebViewJSContext &context);

    // HTTP requests and server-sent events: api_http.cpp
public slots:
    void httpGet(KxWebViewJSContext &context);
    void httpPost(KxWebViewJSContext &context);
    void httpDelete(KxWebViewJSContext &context);
    void ssePost(KxWebViewJSContext &context);
    void sseRead(KxWebViewJSContext &context);
    void sseClose(KxWebViewJSContext &context);

    void onHttpAccessDone(KBexilCommonHttpAccess *access);

private:
    /// Also puts the call's cookies into the jar.
    QNetworkRequest getNetworkRequest(const QVariantMap &args);
    void httpAccess(QNetworkReply *reply, const QVariantMap &args);

    const std::shared_ptr<HttpBodyBudget> m_httpBodies = std::make_shared<HttpBodyBudget>();

    // The account and the user's information: api_account.cpp
public slots:
    void getUserAccountInfoState(KxWebViewJSContext &context);
    void getUserProfessionNew(KxWebViewJSContext &context);
    void login(KxWebViewJSContext &context);
    void logout(KxWebViewJSContext &context);
    void getInsufficientSennotConfig(KxWebViewJSContext &context);

    void onUserInfoChange(int loginState);
    void onVipInfoChange(const QVariantMap &info) override;

private:
    void onUserAccountInfoResult(const QString &callback, const IUserInfoQueryResult &result);

    qint64 m_lastUserInfoChangeMs = 0;
    QString m_lastVipInfoSignature;

    // Online resources: api_resources.cpp. A resource's key is its type followed by its id.
public slots:
    virtual void insertOnlineResource(KxWebViewJSContext &context);
    virtual void downloadAndApplyOnlineRes(KxWebViewJSContext &context);
    void checkFontsExist(KxWebViewJSContext &context);
    void fileExistWithMD5(KxWebViewJSContext &context);

    /// Not virtual, because subclasses have a JS method of this name.
    void cancelDownload(const QString &key);
    virtual void onResDownloadSuccess(const QString &key);
    virtual void onResDownloadError(const QString &key,
                                    const kbexilresnetwork::DownloadFailInfo &failure);
    virtual void onUpdateResDownloadProgress(const QString &key, int percent);

protected slots:
    void onPublishApplyResult(const ApplyResultInfo &result);
    /// A hook for telling the user that a resource has failed.
    virtual void publishMsg(bexil::FunctionError, const QString &) {}

protected:
    /// Null when nobody can apply the type.
    virtual IBexilResourceApplier *getResourceApplier(const QString &resType);

    // Hooks for subclasses, in the order in which they are called.
    virtual void beforeResourceRequest(const QVariantMap &) {}
    /// For a type without an applier. False refuses the call; whoever accepts it carries it out.
    virtual bool parseBatchDownloadRequest(const QVariantMap &, BatchDownloadRequest &)
    {
        return false;
    }
    /// Only for a resource that needed no download.
    virtual void onResourceInserted(const ResourceApplyInfo &) {}
    virtual void onResourceApplied(const ResourceApplyInfo &) {}
    virtual void afterResourceHandled(const ResourceApplyInfo &) {}

private:
    void subscribeToResourceDownloads();
    /// False when there is no download service.
    bool startResourceDownload(IBexilResourceApplier &applier, const ResourceApplyInfo &info);

    QHash<QString, ResourceApplyInfo> m_pendingResourceDownloads;

    // Opening store pages, the resource shop and other parts of the suite: api_navigation.cpp
public slots:
    void openBexilPage(KxWebViewJSContext &context);
    void getBexilPageEnabled(KxWebViewJSContext &context);
    void getBexilResourceShopInfo(KxWebViewJSContext &context);
    void openBexilResourceShop(KxWebViewJSContext &context);
    void openHalixPluginPage(KxWebViewJSContext &context);
    void openLocalPath(KxWebViewJSContext &context);
    void notifyComponentMsg(KxWebViewJSContext &context);

    virtual void beforeOpenBexilResourceShop() {}

    // The pay window and the usage rights of fonts: api_purchase.cpp
public slots:
    void openBexilUnifyPayDlg(KxWebViewJSContext &context);
    void openFontLicenseDlg(KxWebViewJSContext &context);

protected:
    /// False without a "url", and while the window is blocked.
    bool mayOpenPayWindow(const QVariantMap &args) const;
    void blockPayWindow(qint64 milliseconds);
    /// Posts the report first, when the arguments ask for one.
    void openPayWindow(const QVariantMap &args, const QString &moduleName, QObject *listener,
                       const QString &logTag);

private:
    qint64 m_payWindowBlockedUntilMs = 0;
};
