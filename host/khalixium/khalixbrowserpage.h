#pragma once

#include "khalixpage.h"

#include <QPointer>

class KHalixBrowserWidgetBase;
class KxWebViewContainer;
class QStackedLayout;

/// A page that shows one web application, or a placeholder in its place. Its tab reads the page's
/// window title until the browser widget follows the document's.
///
/// load() calls attachBrowserWidget(). When that loads an address, onCreatingApi() and
/// onWebviewCreated() follow at once, and onLoadFinished() after each load.
class KHalixBrowserPageBase : public KHalixAppPage
{
    Q_OBJECT

public:
    KHalixBrowserPageBase(QWidget *parent, const QString &name);

    void load() override;

public slots:
    virtual void onReload();

protected slots:
    virtual void onWebviewCreated(KxWebViewContainer *container);
    /// A failed load brings the placeholder back.
    virtual void onLoadFinished(bool ok);

protected:
    virtual void attachBrowserWidget(KHalixBrowserWidgetBase *widget) = 0;
    /// Sets `api` to an initialised JS interface for the container.
    virtual void onCreatingApi(KxWebViewContainer *container, QObject **api) = 0;

    KHalixBrowserWidgetBase *browserWidget() const { return m_browser; }
    /// Takes the widget over and shows it.
    void setPlaceholder(QWidget *placeholder);
    void showBrowserWidget();

private:
    void onContainerCreated(KxWebViewContainer *container);

    QStackedLayout *m_stack;
    KHalixBrowserWidgetBase *m_browser;
    QPointer<QWidget> m_placeholder;
};
