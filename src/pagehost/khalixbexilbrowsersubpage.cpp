#include "khalixbexilbrowsersubpage.h"

#include "khalixbexilpage.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "khalixium/khalixtabmenu.h"

KHalixBexilBrowserSubPage::KHalixBexilBrowserSubPage(KHalixSubPages *subPages)
    : KHalixSubPage(subPages)
{
    m_unanswered.setSingleShot(true);
    connect(&m_unanswered, &QTimer::timeout, this, &KHalixBexilBrowserSubPage::closeAnyway);
}

bool KHalixBexilBrowserSubPage::close()
{
    if (!isCloseHeld())
        return KHalixSubPage::close();
    if (m_asked.hasExpired()) {
        // The document that asked may be gone without a word: one that runs no script and never
        // ends its load says nothing. It is read afresh, and the close waits for the answer.
        if (!std::exchange(m_checking, true))
            storePage()->checkDocument(this, [this] { holdOrClose(); });
        return true;
    }
    return closeAnyway();
}

void KHalixBexilBrowserSubPage::closeForPage()
{
    answered();
    if (isCloseHeld())
        setCloseMode(CloseMode::Held);
    else
        KHalixSubPage::close();
}

void KHalixBexilBrowserSubPage::answered()
{
    m_unanswered.stop();
}

void KHalixBexilBrowserSubPage::holdOrClose()
{
    m_checking = false;
    if (!isCloseHeld()) {
        KHalixSubPage::close();
        return;
    }
    setCloseMode(CloseMode::Held);
    m_asked.setRemainingTime(kAnswerTime);
    m_unanswered.start(kAnswerTime);
    if (KHalixTab *tab = getTab()) {
        KHalixTabBar *tabBar = KHalixApplication::findRelativeHalixMainWindow(this)->tabBar();
        tabBar->activateTab(tabBar->indexOf(tab));
    }
    emit doClosePage();
}

bool KHalixBexilBrowserSubPage::closeAnyway()
{
    m_unanswered.stop();
    m_asked = QDeadlineTimer();
    return KHalixSubPage::close();
}

KHalixBexilPage *KHalixBexilBrowserSubPage::storePage() const
{
    // The template page runs the same web application, which hears that it may detain the close.
    return qobject_cast<KHalixBexilPage *>(page());
}

bool KHalixBexilBrowserSubPage::isCloseHeld() const
{
    const KHalixBexilPage *asking = storePage();
    return asking && asking->isCloseDetained();
}

void KHalixBexilBrowserSubPage::doAttachContextMenuActions(QMenu *menu)
{
    auto *tabMenu = qobject_cast<KHalixTabMenu *>(menu);
    if (tabMenu && pageType() == KHalixPage::WidgetType::Store)
        new KHalixBexilTabMenuProxy(tabMenu, this);
    else if (tabMenu)
        KHalixSubPage::doAttachContextMenuActions(menu);
}
