#pragma once

#include "khalixium/khalixpage.h"

class KHalixMainWindow;
class KHalixTab;

// How a page opens another page of the host.

/// "key=value" for each entry, in key order and joined by "&". Nothing is escaped.
QString buildQuery(const QVariantMap &map);

/// The command that hands a query to a new page: "pageFrom=" and the query in hexadecimal.
QString pageFromCommand(const QString &query);

/// Makes a page that has just been added to the window current, and has it create its content.
void showNewPage(KHalixMainWindow *window, KHalixPage *page);

/// Adds a page and shows it. Null without a window, or when the host provides no such page.
KHalixPage *addCurrentPage(KHalixMainWindow *window, KHalixPage::WidgetType type,
                           const QString &command);

/// Null for a null page, and for one that has no tab.
KHalixTab *tabOfPage(const KHalixPage *page);

/// Puts the tab right behind that of the page which holds `caller`, if both are in one tab bar.
void moveTabBehind(const KHalixTab *tab, QObject *caller);
