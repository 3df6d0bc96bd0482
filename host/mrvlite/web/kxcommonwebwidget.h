#pragma once

#include "kxwebviewcontainer.h"
#include "mrvlite/bridge/kxcommonjsapi.h"

#include <QTimer>
#include <QWidget>

class QStackedLayout;

namespace mrvlite {

/// A widget that owns a browser and its JS interface, and drives both through virtual operations.
///
/// Two slots of a subclass are reached by name when it has them: onLoadedTimeout() when a load
/// takes longer than configuredLoadTimeout(), and onScriptReady() on the interface's
/// webScriptReady().
class KxCommonWebWidget : public QWidget
{
    Q_OBJECT

public:
    enum class WebViewType { Chromium = 0 };

    explicit KxCommonWebWidget(QWidget *parent);
    ~KxCommonWebWidget() override;

    /// In milliseconds: "qlxoffice/plugins/webwidget/timeout" in the configuration centre.
    static int configuredLoadTimeout();

    /// Creates the waiting widget, the browser and its JS interface, and loads the address.
    virtual void init(const QString &url, const QString &appId);
    /// Loads another address, in a new browser when there is none.
    void reload(const QString &url, const QString &moduleName);

    KxWebViewContainer *container() const { return m_container; }
    KxCommonJsApi *jsApi() const { return m_jsApi; }

public slots:
    virtual void onBrowserCreated() {}
    virtual void onBrowserException(int code);
    virtual void onLoadedFinished(bool /*ok*/) {}
    virtual void onLoadedFinishedWithCode(const QUrl & /*url*/, int /*code*/) {}
    virtual void onCefRenderProcAbnormalTerminate(int /*type*/) {}
    virtual void onKeyBoardEvent(int /*modifiers*/, int /*key*/, int /*type*/) {}

protected:
    /// The initialised JS interface for container(), or null.
    virtual KxCommonJsApi *initJsObject() = 0;
    virtual WebViewType webviewType() const;
    virtual QString getErrorPage() const;
    /// What is shown until a subclass makes the view current, or null.
    virtual QWidget *createWaitingWidget();
    /// Sets the container, adds its view to the layout and runs initWebView().
    virtual void createWebView(WebViewType type);
    virtual void initWebView();
    virtual void loadWebView();
    /// Whether the widget, and not its browser, decides where the focus goes.
    virtual bool takeFocus() const;

    /// The page is in use, however long its pictures still take.
    void stopLoadTimer() { m_loadTimer.stop(); }

    QStackedLayout *stackedLayout() const { return m_layout; }
    /// The widget deletes the container that it holds when it dies.
    void setContainer(KxWebViewContainer *container) { m_container = container; }
    QString pageUrl() const { return m_url; }
    QString pageFlag() const { return m_pageFlag; }
    void setPageFlag(const QString &flag) { m_pageFlag = flag; }

private:
    void connectContainer();
    void connectByName(QObject *sender, const char *signal, const char *slot);

    QStackedLayout *m_layout;
    QPointer<KxWebViewContainer> m_container;
    QPointer<KxCommonJsApi> m_jsApi;
    QString m_url;
    QString m_pageFlag;
    QTimer m_loadTimer;
};

} // namespace mrvlite
