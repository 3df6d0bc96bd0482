#pragma once

#include "kxlocalstorage.h"
#include "kxwebviewasynjsobject.h"

namespace mrvlite {

class KxCommonWebDialog;

/// What the suite offers to every page, and the base of the add-ons' JS interfaces.
class KxCommonJsApi : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    using KxWebViewAsynJSObject::KxWebViewAsynJSObject;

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

    static QVariantMap getAppInfo();
    /// The JSON text of {"result": value}.
    static QString formatResult(const QVariant &value);
    /// The entries as a URL-encoded form; an object or an array goes as its JSON text.
    static QByteArray organizePostData(const QVariantMap &data);

signals:
    void openHalixBrowser(const QString &url);

protected slots:
    /// "url": a link for the suite's browser.
    void navigateOnNewWidget(KxWebViewJSContext &context);
    /// "url", "width", "height", "modal", "resizable"; answers whether a dialog opened.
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

private:
    std::optional<KxLocalStorage> m_localStorage;
};

} // namespace mrvlite
