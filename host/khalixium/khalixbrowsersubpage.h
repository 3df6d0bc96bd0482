#pragma once

#include "khalixsubpage.h"

#include <QPointer>

class KHalixBrowserWidgetBase;

/// The tab of a browser page: it follows the browser's title and hands it the keyboard.
class KHalixBrowserSubPage : public KHalixSubPage
{
    Q_OBJECT

public:
    KHalixBrowserSubPage(KHalixSubPages *subPages, KHalixBrowserWidgetBase *browser);

    /// Whether the tab's menu also has the browser's own actions, as it does at first.
    void setShowCustomContextMenu(bool show) { m_showsCustomContextMenu = show; }
    void doAttachContextMenuActions(QMenu *menu) override;

private:
    QPointer<KHalixBrowserWidgetBase> m_browser;
    bool m_showsCustomContextMenu = true;
};
