/*
 * Measures how long a store page takes to appear, with and without a preloaded browser, and
 * whether memory grows as pages come and go. Both tests rest on openAndClose(), which opens one
 * page, times it until it is visible and painted, and waits until it is destroyed.
 */
#include "khalixium/storepreload.h"
#include "measure.h"
#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/web/kxcommonwebwidget.h"
#include "sample/samplestore.h"
#include "support/window.h"

#include <QPointer>

using namespace bench;
using namespace test;

namespace {

class PageCost : public testing::Test
{
protected:
    void SetUp() override
    {
        KCoreApplication::instance()->getDomainMgr()->setStoreUrl(m_store.start());
    }

    /// The milliseconds until the web application is shown.
    static double openAndClose()
    {
        QPointer<KHalixPage> page;
        const double elapsed = millisecondsOf([&page] {
            page = openPage(KHalixPage::WidgetType::Store);
            const auto *webWidget = page->findChild<mrvlite::KxCommonWebWidget *>();
            EXPECT_TRUE(waitFor([webWidget] { return webWidget->isVisible(); }));
            // repaint() paints at once rather than through a later event, so the painting is part
            // of the measured time.
            mainWindow()->repaint();
        });
        page->close();
        // The pointer becomes null when the page is destroyed. Waiting for that keeps one page's
        // teardown out of the next one's time.
        EXPECT_TRUE(waitFor([&page] { return !page; }));
        return elapsed;
    }

    /// The median of that many.
    static double openAndClose(int count)
    {
        std::vector<double> samples(count);
        std::generate(samples.begin(), samples.end(), [] { return openAndClose(); });
        return median(samples);
    }

private:
    SampleStore m_store;
};

} // namespace

TEST_F(PageCost, OfAPreloadedPageAgainstAColdOne)
{
    // Must come before the reservation, after which pages are no longer cold.
    const double cold = openAndClose(9);
    reserveStoreBrowser();
    openAndClose();
    reportRatio("preloaded page shown / cold page", openAndClose(9), cold, 0.25);
}

TEST_F(PageCost, InMemoryDoesNotGrow)
{
    // The first 20 pages fill caches that would otherwise look like growth.
    openAndClose(20);
    const double after20 = memoryMiB(QCoreApplication::applicationPid(), "VmRSS");
    openAndClose(180);
    reportRatio("memory after 200 pages / after 20",
                memoryMiB(QCoreApplication::applicationPid(), "VmRSS"), after20, 1.1, "MiB");
}
