#include "support/window.h"

using namespace test;
using WidgetType = KHalixPage::WidgetType;

TEST(Header, AButtonGoesToTheOpenTabOfItsKind)
{
    for (const WidgetType type : {WidgetType::Home, WidgetType::Diagram}) {
        mainWindow()->addHeaderButton("app", QString::number(int(type)), type,
                                      [type] { openPage(type); });
    }
    const QString home = QString::number(int(WidgetType::Home));
    const QString diagram = QString::number(int(WidgetType::Diagram));
    // Buttons added to a shown window show on the next turn of the event loop.
    ASSERT_TRUE(waitFor([&] { return visibleTexts(mainWindow()).contains(diagram); }));
    // Made but never shown, such as a page that waits for its command.
    mainWindow()->centralArea()->addPage(WidgetType::Home);

    clickButton(mainWindow(), home);
    KHalixPage *first = mainWindow()->centralArea()->currentPage();
    clickButton(mainWindow(), home);
    EXPECT_EQ(tabTitles(), QStringList{"Home"});
    clickButton(mainWindow(), diagram);
    clickButton(mainWindow(), home);
    EXPECT_EQ(tabTitles(), (QStringList{"Home", "Diagram"}));
    EXPECT_EQ(mainWindow()->centralArea()->currentPage(), first);
}
