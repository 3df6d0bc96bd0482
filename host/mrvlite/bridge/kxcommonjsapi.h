#pragma once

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

signals:
    void openHalixBrowser(const QString &url);

protected slots:
    /// "url": a link for the suite's browser.
    void navigateOnNewWidget(KxWebViewJSContext &context);
    /// "url", "width", "height", "modal", "resizable"; answers whether a dialog opened.
    void openWebDialog(KxWebViewJSContext &context);
};

} // namespace mrvlite
