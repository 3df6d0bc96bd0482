#include "common/onlinefontfolder.h"
#include "mrvlite/app/kcoreapplication.h"
#include "sample/samplestore.h"
#include "support/profile.h"
#include "support/window.h"

#include <QWebEnginePage>
#include <QWebEngineView>

using namespace test;
using WidgetType = KHalixPage::WidgetType;

namespace {

/// The value of a script in the page, once it has come.
QVariant evaluate(QWebEngineView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    EXPECT_TRUE(waitFor([answer] { return answer->has_value(); })) << script.toStdString();
    return answer->value_or(QVariant());
}

} // namespace

TEST(SampleLibrary, AsksAgainOnEachVisitWhetherItsFontIsInstalled)
{
    SampleStore store;
    const QUrl origin = store.start();
    ASSERT_FALSE(origin.isEmpty());
    KCoreApplication::instance()->getDomainMgr()->setStoreUrl(origin);
    auto *view = openPage(WidgetType::Library)->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    const auto fontStatus = [view] {
        return evaluate(view,
                        "[...document.querySelectorAll('.card')].pop()?.lastChild.textContent")
            .toString();
    };
    ASSERT_TRUE(waitFor([&] { return fontStatus() == "Not downloaded yet"; }));

    // As if a store page had installed it.
    writeFile(onlineFontFilePath("Almanac Serif"), "glyphs");
    openPage(WidgetType::App);
    mainWindow()->tabBar()->activateTab(0);
    EXPECT_TRUE(waitFor([&] { return fontStatus() == "Installed"; }));
}
