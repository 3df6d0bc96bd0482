#pragma once

#include <QMenu>

class KHalixSubPage;

/// The context menu of a tab.
class KHalixTabMenu : public QMenu
{
    Q_OBJECT

public:
    using QMenu::QMenu;
};

/// Fills the menu of a store tab; a child of that menu.
class KHalixBexilTabMenuProxy : public QObject
{
    Q_OBJECT

public:
    KHalixBexilTabMenuProxy(KHalixTabMenu *menu, KHalixSubPage *subPage);
};
