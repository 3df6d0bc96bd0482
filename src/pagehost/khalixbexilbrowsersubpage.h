#pragma once

#include "khalixium/khalixsubpage.h"

/// The tab of a store page. It stays open while the web application detains its close.
class KHalixBexilBrowserSubPage : public KHalixSubPage
{
    Q_OBJECT

public:
    using KHalixSubPage::KHalixSubPage;

    bool close() override;
    void doAttachContextMenuActions(QMenu *menu) override;

signals:
    /// A close was held; the web application should hear of it.
    void doClosePage();

private:
    bool isCloseHeld();
};
