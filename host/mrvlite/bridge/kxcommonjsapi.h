#pragma once

#include "kxlocalstorage.h"
#include "kxwebviewasynjsobject.h"

class QNetworkCookie;

namespace mrvlite {

class KNetworkAccessManager;
class KxCommonWebDialog;

/// What the suite offers to every page, and the base of the add-ons' JS interfaces.
class KxCommonJsApi : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    enum class HttpCode { Success = 0, InvalidJson = 1, NetworkError = 7, Timeout = 8 };

    explicit KxCommonJsApi(KxWebViewJsApiRunner *container);

    /// Completes the set-up. Whoever creates the object calls this once.
    virtual void init();

    /// The window that parents the object's dialogs, or null.
    virtual QWidget *getParentWidget() = 0;
    /// A dialog for openWebDialog, or null when this page may open none.
    virtual KxCommonWebDialog *createWebDialog(QWidget *parent, int width, int height, bool modal,
                                               bool resizable) = 0;
    /// The database file of the page's local storage.
    virtual QString getLocalStoragePath() = 0;

    /// Delivers a broadcast of KxCommonJsApiHelper.
    virtual void onBoardcastCustomMessage(const QString &name, const QString &param);
    /// The store has told about the user's membership, which need not have changed.
    virtual void onVipInfoChange(const QVariantMap &info);

    static QVariantMap getAppInfo();
    /// The JSON text of {"result": value}.
    static QString formatResult(const QVariant &value);

    static QString errorCodeString(HttpCode code);
    /// A cookie for each entry, valid for every path.
    static QList<QNetworkCookie> organizeCookieData(const QVariantMap &values);
    /// The entries as a URL-encoded form; an object or an array goes as its JSON text.
    static QByteArray organizePostData(const QVariantMap &data);

signals:
    void openHalixBrowser(const QString &url);
    void closeRequested();
    void reloadRequested();

protected slots:
    /// "url": a link for the suite's browser. Answers false, and opens nothing, when the page has
    /// opened as many tabs and dialogs as it may for now.
    void navigateOnNewWidget(KxWebViewJSContext &context);
    /// Each asks whatever shows the page, which need not listen.
    void closeWindow(KxWebViewJSContext &) { emit closeRequested(); }
    void reload(KxWebViewJSContext &) { emit reloadRequested(); }
    /// "url", "width", "height", "modal", "resizable"; answers whether a dialog opened, which it
    /// does not when the page has opened as many tabs and dialogs as it may for now.
    void openWebDialog(KxWebViewJSContext &context);

protected:
    /// The storage in the file that getLocalStoragePath names at the first use.
    KxLocalStorage *localStorage();

    // Each takes "key" and answers with "callstatus", and with "errormsg" when it fails.

    /// "result" is the stored text, or null.
    void localStorageGet(KxWebViewJSContext &context);
    /// A "value" that is not a text is stored as its JSON text.
    void localStorageSet(KxWebViewJSContext &context);
    void localStorageRemove(KxWebViewJSContext &context);

    // Pages reach the methods below only where a subclass makes a slot of them.

    /// Asks the user in a modal dialog, during which this object may be destroyed. Like logout, it
    /// answers as checkUserLogin does.
    void login(KxWebViewJSContext &context);
    static void logout(KxWebViewJSContext &context);
    /// Names the latest call of login.
    QString confirmId() const { return m_confirmId; }
    /// "result" says whether somebody is signed in.
    static void checkUserLogin(KxWebViewJSContext &context);
    /// "result" is the text of the account's cookies.
    static void getUserInfoCookie(KxWebViewJSContext &context);
    /// "result" is {"loggedIn", "userId"}.
    static void getUserLoginInfo(KxWebViewJSContext &context);

    /// The page's own, for its requests and its sessions: it reaches only trusted origins.
    KNetworkAccessManager *networkAccessManager();

    /// "url": the page on which the user pays, for the suite's browser; as navigateOnNewWidget.
    void openBexilUnifyPayDlg(KxWebViewJSContext &context);

private:
    /// What navigateOnNewWidget does; false when the link was not opened.
    bool openLink(KxWebViewJSContext &context);
    /// Counts a tab or dialog that the page opens (KxWebViewJsApiRunner::takeOpening).
    bool takeOpening();

    KNetworkAccessManager *m_network = nullptr;
    QString m_confirmId;
    std::optional<KxLocalStorage> m_localStorage;
};

} // namespace mrvlite
