#pragma once

#include "companions/kbexilbase/interfaces.h"
#include "kbexilwebpageprofiler.h"
#include "mrvlite/web/kxcommonwebwidget.h"

#include <deque>
#include <functional>

/// The browser widget of a store page: it adds the account's cookies, holds callbacks back until
/// the page's script is ready, times the load, and turns failures into an error page.
class KBexilCommonWebWidget : public mrvlite::KxCommonWebWidget, public IUserInfoEvent
{
    Q_OBJECT

public:
    KBexilCommonWebWidget(QWidget *parent, const QString &appId, int widgetType);
    ~KBexilCommonWebWidget() override;

    /// Creates the folder. Browsers that use it share their cookies and storage.
    static QString getCefCachePath();

    void init(const QString &url, const QString &appId) override;
    void allInfoUpdated(const QVariantMap &info) override;

    virtual int widgetType() const { return m_widgetType; }
    Q_INVOKABLE int GetWidgetType() const { return widgetType(); }
    virtual QString getUrl() const { return pageUrl(); }
    virtual void loadMainPage();
    virtual void loadErrorPage();

signals:
    void loadFinished(bool ok);

public slots:
    void showWebWidget();
    void onScriptReady();
    void onNotifyWebPerfCollect();
    void onQueryUserAccountInfoState();
    /// Calls the page's function with {"result": data}, once its script is ready.
    void callbackToJS(const QString &name, const QVariantMap &data);
    /// Sets each key of `values` in the pages at `target`, before their scripts run.
    void injectJsObject(const QString &target, const QVariantMap &values);

    void onBrowserCreated() override;
    void onBrowserException(int code) override;
    void onLoadedFinished(bool ok) override;
    void onLoadedFinishedWithCode(const QUrl &url, int code) override;
    void onCefRenderProcAbnormalTerminate(int type) override;

protected:
    /// Property paths with their values as JSON text, in the order in which they are set.
    using InjectedValues = QList<std::pair<QString, QString>>;
    static void inject(const QString &target, const InjectedValues &values);

    QString getErrorPage() const override;
    QWidget *createWaitingWidget() override;
    void initWebView() override;
    void loadWebView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void applyFocusPolicy();

protected slots:
    virtual void updateCookies();

private slots:
    void onErrorPageLoadedFinished(bool ok);
    void onLoadedTimeout();
    void onSkinChanged();

private:
    void failLoad(const QString &reason);
    void reportPluginShow() const;
    void callJsWhenReady(const QString &name, const QString &json);
    void setScriptReady();
    void runPendingCallbacks();
    /// Logs the text behind the app id.
    void logInfo(const QString &text) const;

    bool m_showsErrorPage = false;
    /// The failed load that the container announces next has been reported under its true reason.
    /// Whichever slot hears that announcement clears it, whether or not an error page is loading.
    bool m_failureReported = false;
    bool m_scriptReady = false;
    QPointer<QWidget> m_waitingWidget;
    std::deque<std::function<void()>> m_pendingCallbacks;
    int m_widgetType;
    QString m_appId;
    qint64 m_timeMark;
    int m_loadTimeoutMs;
    KBexilWebPageProfiler m_profiler;
};
