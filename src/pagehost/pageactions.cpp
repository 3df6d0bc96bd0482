#include "pageactions.h"

#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"

void openWebLink(const QString &url)
{
    const bool isWebLink = url.startsWith("http://", Qt::CaseInsensitive)
                           || url.startsWith("https://", Qt::CaseInsensitive);
    const KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow();
    if (isWebLink && window)
        window->centralArea()->addBrowserPage(url);
}

void bringToFront(KHalixPage *page)
{
    if (KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(page)) {
        window->centralArea()->setCurrentPage(page);
        window->showToFront();
    }
}
