#pragma once

#include <QObject>

class KxWebViewJsApiRunner;
class QWebEnginePage;

/// The only object that a page can see; resources/bridge.js is the page's end.
///
/// A call arrives as a write of `request`, the one message that the channel does not answer by
/// itself, and is performed from the event loop. Inside the browser's own message handler, a method
/// that shows a modal dialog would stall every page.
class BridgeDispatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString request READ request WRITE receive NOTIFY requestChanged)

public:
    /// Serves the page, which becomes its parent, with the runner's JS object.
    BridgeDispatcher(QWebEnginePage *page, KxWebViewJsApiRunner *runner);

signals:
    /// `text` is the result as JSON (empty for none), or the reason when not `ok`.
    void settled(const QString &id, bool ok, const QString &text);
    void functionCalled(const QString &name, const QString &text, bool raw);
    /// Never emitted; the channel wants one for a writable property.
    void requestChanged();

private:
    QString request() const { return {}; }
    void receive(const QString &request);
    void perform(const QString &id, const QString &method, const QVariant &argument);
    bool isPageTrusted() const;

    QWebEnginePage *m_page;
    KxWebViewJsApiRunner *m_runner;
};
