#include "pagehost/kbexilhalixloadingwidget.h"
#include "support/window.h"

#include <QSignalSpy>

using namespace test;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(LoadingPlaceholder, GoesFromLoadingToSlowToFailedAndBack)
{
    KBexilHalixLoadingWidget::Options options{"loading", "slow", "failed", "again"};
    options.slowSeconds = 1;
    options.failureSeconds = 2;
    KBexilHalixLoadingWidget placeholder(nullptr, options);
    const QSignalSpy failed(&placeholder, &KBexilHalixLoadingWidget::signalTimeout);
    const QSignalSpy retried(&placeholder, &KBexilHalixLoadingWidget::signalReload);

    placeholder.startLoading(true);
    placeholder.show();
    EXPECT_THAT(visibleTexts(&placeholder), ElementsAre("loading"));
    ASSERT_TRUE(waitFor([&] { return visibleTexts(&placeholder) == QStringList{"slow"}; }));
    ASSERT_TRUE(waitFor([&] { return failed.size() == 1; }));
    EXPECT_THAT(visibleTexts(&placeholder), UnorderedElementsAre("failed", "again"));

    clickButton(&placeholder, "again");
    EXPECT_EQ(retried.size(), 1);
    placeholder.startLoading(false);
    EXPECT_THAT(visibleTexts(&placeholder), ElementsAre("loading"));
    EXPECT_TRUE(waitFor([&] { return placeholder.index() > 0; }));
}
