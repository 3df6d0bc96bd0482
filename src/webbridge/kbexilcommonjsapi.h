#pragma once

#include "mrvlite/bridge/kxcommonjsapi.h"

#include <QWidget>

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

private:
    QPointer<QWidget> m_hostWidget;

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
