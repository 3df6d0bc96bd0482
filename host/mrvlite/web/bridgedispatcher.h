#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <deque>
#include <functional>
#include <utility>
#include <variant>

class KxWebViewJsApiRunner;
class QWebEnginePage;

/// The only object that a page can see; resources/bridge.js is the page's end.
///
/// Calls arrive as a write of `request`, the one message that the channel does not answer by
/// itself: a JSON array of the texts of calls that the page made in one turn of its own loop, as
/// many as fit in one message. Each is performed from the event loop. Inside the browser's own
/// message handler, a method that shows a modal dialog would stall every page.
///
/// A page may ask for more than the shell can do at once, so its calls wait in a queue of bounded
/// size, and each turn of the event loop performs them for a bounded time only. A call beyond the
/// queue's bound, or whose answer is longer than the shell holds, is answered with a failure: every
/// call is settled exactly once, unless the page is gone first.
class BridgeDispatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString request READ request WRITE receive NOTIFY requestChanged)
    /// Written by each new document as it connects, before it sends a call of its own.
    Q_PROPERTY(QString document READ request WRITE startDocument NOTIFY requestChanged)

public:
    /// Serves the page, which becomes its parent, with the runner's JS object.
    BridgeDispatcher(QWebEnginePage *page, KxWebViewJsApiRunner *runner);

    /// Ends the announced document when another one is shown, such as one whose rules let no
    /// script run and so no bridge announce it, and then calls `checked`, in order with the
    /// calls and document ends before it. A hash change, a history entry of its own, a 204 or a
    /// download keep the document, and its mark.
    void checkShownDocument(std::function<void()> checked = {});

signals:
    /// A long text goes to the page in parts, each in a message of its own, so that the channel
    /// copies a part at a time: the signal that uses the text brings its last part and the number
    /// of parts sent ahead of it.
    void textPart(const QString &part);
    /// `text` is the result as JSON (empty for none), or the reason when not `ok`.
    void settled(const QString &id, bool ok, const QString &text, int partsAhead);
    /// The calls of these ids failed for that reason without being performed.
    void refusedAll(const QStringList &ids, const QString &reason);
    void functionCalled(const QString &name, const QString &text, bool raw, int partsAhead);
    /// Never emitted; the channel wants one for a writable property.
    void requestChanged();

private:
    /// Sends all parts of the text but the last ahead: the last one, and how many went ahead.
    std::pair<QString, int> sendAhead(const QString &text);
    void settle(const QString &id, bool ok, const QString &text);

    /// The text is parsed only when the call is performed: arguments as values take several times
    /// the room of their text.
    struct Call
    {
        QString id;
        QString text;
    };
    /// The document that made the calls queued before is no longer shown.
    struct DocumentStart
    {};
    /// Someone waits for what was queued before to be performed.
    struct Checked
    {
        std::function<void()> then;
    };
    /// A document start waits behind the calls of the document before it.
    using Waiting = std::variant<Call, DocumentStart, Checked>;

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
    void schedulePerform();
    /// Queues the call to be performed; false when it is refused.
    bool accept(const QString &request, bool trusted);
    /// Whether one more call of that many characters stays within the bounds of the queue.
    bool hasRoomFor(const QString &request) const;
    /// Performs the waiting calls in order, for as long as one slice of the event loop's time
    /// allows; the rest waits for the next turn. A call that runs an event loop of its own, such as
    /// a modal dialog's, leaves the rest to that loop.
    void performWaiting();
    Waiting takeWaiting();
    void perform(const Call &call);
    /// Tells the runner that the document which made the calls before is gone.
    void perform(DocumentStart);
    void perform(const Checked &checked);
    bool isPageTrusted();

    QWebEnginePage *m_page;
    KxWebViewJsApiRunner *m_runner;
    std::deque<Waiting> m_waiting;
    /// Of the calls in m_waiting: how many there are, and their characters.
    int m_waitingCalls = 0;
    qint64 m_waitingText = 0;
    bool m_performScheduled = false;
    Trust m_trust;
    /// The number of the document that announced itself last, marked in its own window where the
    /// page cannot reach; 0 when none has, or when another document has taken its place since.
    int m_document = 0;
    int m_documentCount = 0;
};
