#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <deque>
#include <variant>

class KxWebViewJsApiRunner;
class QWebEnginePage;

/// The only object that a page can see; resources/bridge.js is the page's end.
///
/// Calls arrive as a write of `request`, the one message that the channel does not answer by
/// itself: a JSON array of the texts of the calls that the page made in one turn of its own loop.
/// Each is performed from the event loop. Inside the browser's own message handler, a method
/// that shows a modal dialog would stall every page.
class BridgeDispatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString request READ request WRITE receive NOTIFY requestChanged)
    /// Written by each new document as it connects, before it sends a call of its own.
    Q_PROPERTY(QString document READ request WRITE startDocument NOTIFY requestChanged)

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
    struct Call
    {
        QString id;
        QString method;
        QVariant argument;
    };
    /// The document that made the calls queued before is no longer shown.
    struct DocumentStart
    {};
    /// A document start waits behind the calls of the document before it.
    using Waiting = std::variant<Call, DocumentStart>;

    /// What the trust of the page was last decided from. Reading the page's history is dear, so
    /// the decision is kept for as long as the page's address and its current entry stay the same.
    struct Trust
    {
        QUrl url;
        int entry = -1;
        int entries = -1;
        bool trusted = false;
        bool known = false;
    };

    QString request() const { return {}; }
    void receive(const QString &requests);
    /// The calls of the document before are still performed first.
    void startDocument(const QString &id);
    /// Queues the end of the document shown until now.
    void replaceDocument();
    /// Ends the announced document when another one is shown, such as one whose rules let no
    /// script run and so no bridge announce it. A hash change, a history entry of its own, a 204
    /// or a download keep the document, and its mark.
    void checkShownDocument();
    void schedulePerform();
    /// Waits the call to be performed, or refuses it at once.
    void accept(const QString &request, bool trusted);
    /// Performs the waiting calls in order. A call that runs an event loop of its own, such as a
    /// modal dialog's, leaves the rest to that loop.
    void performWaiting();
    void perform(const Call &call);
    /// Tells the runner that the document which made the calls before is gone.
    void perform(DocumentStart);
    bool isPageTrusted();

    QWebEnginePage *m_page;
    KxWebViewJsApiRunner *m_runner;
    std::deque<Waiting> m_waiting;
    bool m_performScheduled = false;
    Trust m_trust;
    /// The number of the document that announced itself last, marked in its own window where the
    /// page cannot reach; 0 when none has, or when another document has taken its place since.
    int m_document = 0;
    int m_documentCount = 0;
};
