#pragma once

#include "khalixium/khalixsubpage.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>

class KHalixBexilPage;

/// The tab of a store page. It stays open while the web application detains its close, but asks
/// the application at most once: the user's second close within kAnswerTime, or a close that the
/// application has not answered within it, closes the tab, as a browser leaves a page that holds
/// on to its visitor.
class KHalixBexilBrowserSubPage : public KHalixSubPage
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kAnswerTime{5};

    explicit KHalixBexilBrowserSubPage(KHalixSubPages *subPages);

    /// The user's close. One that is held brings the tab to the front, where the application
    /// can say why.
    bool close() override;
    /// The application's own close: it is not told of it, and detention keeps the tab.
    void closeForPage();
    /// The application has answered the close that it was told of.
    void answered();
    void doAttachContextMenuActions(QMenu *menu) override;

signals:
    /// A close was held; the web application should hear of it.
    void doClosePage();

private:
    KHalixBexilPage *storePage() const;
    bool isCloseHeld() const;
    /// Once the shown document is known afresh.
    void holdOrClose();
    bool closeAnyway();

    bool m_checking = false;
    /// Until when the close that the application was told of waits for its answer; expired when
    /// none waits.
    QDeadlineTimer m_asked;
    QTimer m_unanswered;
};
