#include "common/pageopening.h"
#include "support/window.h"

using namespace test;
using WidgetType = KHalixPage::WidgetType;

TEST(PageQuery, HoldsEveryEntryUnescapedInKeyOrder)
{
    const QVariantMap map{{"b", "x&y %2"}, {"a%1", 1}, {"Z", true}, {"list", QVariantList{"v"}}};
    EXPECT_EQ(buildQuery(map), "Z=true&a%1=1&b=x&y %2&list=");
    EXPECT_EQ(buildQuery({}), "");
    EXPECT_EQ(pageFromCommand("k=\u00e9"), "pageFrom=6b3dc3a9");
}

TEST(MoveTabBehind, WorksFromEitherSide)
{
    KHalixPage *resume = addCurrentPage(mainWindow(), WidgetType::Resume, {});
    KHalixPage *diagram = addCurrentPage(mainWindow(), WidgetType::Diagram, {});
    KHalixPage *home = addCurrentPage(mainWindow(), WidgetType::Home, {});

    moveTabBehind(tabOfPage(home), resume);
    EXPECT_EQ(tabTitles(), QStringList({"Resume", "Home", "Diagram"}));
    moveTabBehind(tabOfPage(resume), home);
    moveTabBehind(tabOfPage(diagram), nullptr);
    EXPECT_EQ(tabTitles(), QStringList({"Home", "Resume", "Diagram"}));
    EXPECT_EQ(mainWindow()->centralArea()->currentPage(), home);
}
