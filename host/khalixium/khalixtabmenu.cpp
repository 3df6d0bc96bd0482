#include "khalixtabmenu.h"

#include "khalixsubpage.h"

KHalixBexilTabMenuProxy::KHalixBexilTabMenuProxy(KHalixTabMenu *menu, KHalixSubPage *subPage)
    : QObject(menu)
{
    menu->addAction(tr("Close the store"), subPage, &KHalixSubPage::close);
}
