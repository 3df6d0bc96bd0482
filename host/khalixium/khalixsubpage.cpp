#include "khalixsubpage.h"

#include "khalixapplication.h"
#include "khalixmainwindow.h"
#include "khalixpage.h"
#include "khalixtabbar.h"
#include "mrvlite/util/ancestors.h"
#include "orx/journal.h"

#include <QCloseEvent>
#include <QMenu>

KHalixSubPage::KHalixSubPage(KHalixSubPages *subPages)
    : QObject(subPages)
{}

KHalixPage *KHalixSubPage::page() const
{
    return mrvlite::findAncestor<KHalixPage>(parent());
}

KHalixPluginWidget::WidgetType KHalixSubPage::pageType() const
{
    return page() ? page()->type() : KHalixPluginWidget::WidgetType::Unknown;
}

KHalixTab *KHalixSubPage::getTab()
{
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    return window ? window->tabBar()->tabOf(this) : nullptr;
}

void KHalixSubPage::setWindowTitle(const QString &title)
{
    if (KHalixTab *tab = getTab())
        tab->setText(title);
}

void KHalixSubPage::activate()
{
    if (KHalixPage *owner = page())
        owner->setFocus();
}

bool KHalixSubPage::close()
{
    const QPointer<KHalixSubPage> self(this);
    QCloseEvent query;
    queryCloseEvent(&query);
    if (self && query.isAccepted() && page())
        page()->close();
    return query.isAccepted();
}

void KHalixSubPage::setCloseMode(CloseMode mode)
{
    if (mode == CloseMode::Held)
        orx::journal::action("holdClose", {{"type", int(pageType())}});
}

void KHalixSubPage::doAttachContextMenuActions(QMenu *menu)
{
    menu->addAction(tr("Close tab"), this, &KHalixSubPage::close);
}

void KHalixSubPage::queryCloseEvent(QCloseEvent *event)
{
    event->accept();
}

KHalixSubPage *KHalixSubPages::currentSubPage() const
{
    return findChild<KHalixSubPage *>({}, Qt::FindDirectChildrenOnly);
}
