#pragma once

#include "mrvlite/bridge/kxwebviewjsapirunner.h"

#include <QIcon>
#include <QPointer>
#include <QUrl>

#include <functional>

class BridgeDispatcher;
class FailedLoadProbe;
class QNetworkCookie;
class QWebEngineView;

/// One embedded browser. Its widget exists from the start; the browser from createBrowser() on.
class KxWebViewContainer : public KxWebViewJsApiRunner
{
    Q_OBJECT

public:
    enum class FocusPolicy { NoFocus = 0, FocusOnLoad = 1 };
    enum class Notification { Activated = 1 };
    enum class TraceKind { PageCreated = 0 };

    /// The numbers of keyBoardEvent.
    enum KeyModifier { ShiftKey = 2, ControlKey = 4, AltKey = 8, MetaKey = 128, KeypadKey = 512 };
    enum KeyEventType { RawKeyDown = 0, KeyUp = 2 };

    explicit KxWebViewContainer(QWidget *parent = nullptr);
    ~KxWebViewContainer() override;

    QWidget *webView() const override;
    /// Moves the container and its widget to another owner, or to none.
    void setWebViewParent(QWidget *parent);

    /// Starts the browser, emits browserCreated() and then loads the address, unless it is empty.
    void createBrowser(const QUrl &url, const QString &cachePath = {});
    void load(const QUrl &url);
    void reload(bool ignoreCache);

    QUrl url() const;
    /// Reads afresh whether the document that announced itself last is still shown, emitting
    /// documentReplaced() first when it is not, and then calls `checked` unless the context has
    /// gone. The mark is otherwise read when the address changes or a load ends, and a document
    /// that runs no script and never ends its load does neither.
    void checkDocument(QObject *context, std::function<void()> checked);
    /// As the browser was created with it.
    QString cachePath() const { return m_cachePath; }
    /// Whether the page is zoomed.
    bool isScaled() const;
    /// Why the last load failed; empty when it did not.
    QString errorMessage() const { return m_errorMessage; }

    void setCookie(const QUrl &url, const QNetworkCookie &cookie);
    void deleteCookie(const QUrl &url, const QString &name);

    void setFocusPolicy(FocusPolicy policy);
    void notify(Notification notification);
    /// Start-up times are logged with the end of the next load.
    void setBrowserTraceInfo(TraceKind kind, qint64 msecsSinceEpoch);

signals:
    void browserCreated();
    void browserException(int code);
    /// load() or reload() was called.
    void loadRequested();
    void loadFinished(bool ok);
    /// The server has an HTTP error status for the address. Followed by loadFinished(false).
    void loadFinishedWithCode(const QUrl &url, int code);
    /// Followed by loadFinished(false).
    void renderProcessTerminated(int type);
    void titleChanged(const QString &title);
    void faviconChange(const QList<QIcon> &icons);
    void keyBoardEvent(int modifiers, int key, int type);
    /// The page asked for a link to be opened in a new window.
    void linkClicked(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectBrowser();
    void beginLoad();
    void onLoadFinished(bool ok);
    void failLoad(const QString &message);
    void probeFailedLoad();
    void dropProbe();

    QPointer<QWidget> m_widget;
    QPointer<QWebEngineView> m_browser;
    /// The page's, which it dies with.
    QPointer<BridgeDispatcher> m_dispatcher;
    FailedLoadProbe *m_probe = nullptr;
    QString m_cachePath;
    QUrl m_requestedUrl;
    QString m_errorMessage;
    FocusPolicy m_focusPolicy = FocusPolicy::FocusOnLoad;
    qint64 m_traceStart = 0;
    bool m_loading = false;
    /// load() or reload() has not succeeded yet. Otherwise only the page starts loads.
    bool m_isOwnLoad = false;
};
