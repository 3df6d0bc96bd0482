#include "support/profile.h"
#include "support/teststore.h"
#include "webbridge/kbexilcommondragablewidget.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QDateTime>
#include <QSignalSpy>

#include <httplib.h>

using namespace test;

namespace {

class WebWidget : public KBexilCommonWebDiaglog
{
public:
    WebWidget()
        : KBexilCommonWebDiaglog(nullptr, "app", 5)
    {}

protected:
    mrvlite::KxCommonJsApi *initJsObject() override { return new KBexilCommonJsApi(container()); }
};

struct CommonWebWidget : testing::Test
{
    void open()
    {
        store.start();
        widget.show();
        widget.init(store.url("/bexil-client-mall/2024/"), "app");
    }

    TestStore store;
    WebWidget widget;
};

} // namespace

TEST_F(CommonWebWidget, HoldsCallbacksUntilTheScriptIsReady)
{
    open();
    RemotePage &page = store.page();
    page.listen("note");
    widget.callbackToJS("note", {{"n", 1}});
    widget.callbackToJS("note", {{"n", 2}});
    page.call("notifyWebPerfCollect");
    EXPECT_TRUE(page.heard("note").isEmpty());

    page.call("onScriptReady");
    widget.showWebWidget();
    page.call("showWindow");
    EXPECT_EQ(page.heard("note"),
              json(R"([{"result": {"n": 1}}, {"result": {"n": 2}}])").toArray());
}

TEST_F(CommonWebWidget, ReportsItsLoadOnce)
{
    widget.setProperty("startLoadTime", QDateTime::currentMSecsSinceEpoch());
    open();
    widget.showWebWidget();
    widget.showWebWidget();

    const QJsonArray reports = events("bexil_common_webpage_perf");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]["load_type"], "webloadsuc");
    EXPECT_EQ(reports[0]["pagetype"], "app");
    EXPECT_EQ(reports[0]["webload_time"], "");
    EXPECT_NE(reports[0]["jsinit_time"], "");
    EXPECT_EQ(events("bexil_common_plugin_show").size(), 1);
    EXPECT_EQ(events("bexil_common_plugin_load").size(), 1);
}

TEST_F(CommonWebWidget, ShowsTheErrorPageWhenALoadTakesTooLong)
{
    setConfig("qlxoffice/plugins/webwidget/timeout", 1500);
    store.setPageStatus(0);
    store.start();
    WebWidget impatient;
    const QSignalSpy shown(&impatient, &WebWidget::loadFinished);
    // Its time is up first, but it is in use by then.
    WebWidget inUse;
    inUse.init(store.url("/bexil-client-mall/2024/"), "app");
    inUse.showWebWidget();
    impatient.init(store.url("/bexil-client-mall/2024/"), "app");

    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(impatient.container()->url().scheme(), "qrc");
    const QJsonArray reports = events("bexil_common_webpage_perf");
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1]["error_reason"], "timeout 1500");
}

TEST_F(CommonWebWidget, ReportsEachFailedLoadOnceUnderItsReason)
{
    const auto reasons = [] {
        QStringList texts;
        for (const QJsonValue report : events("bexil_common_webpage_perf"))
            texts.append(report["error_reason"].toString());
        return texts;
    };
    const QSignalSpy shown(&widget, &WebWidget::loadFinished);
    store.setPageStatus(404);
    open();
    ASSERT_TRUE(waitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(widget.container()->url().scheme(), "qrc");

    // From the error page, a load that fails as well.
    widget.reload(store.url("/bexil-client-mall/2024/"), "app");
    ASSERT_TRUE(waitFor([&] { return reasons().size() == 2; }));
    EXPECT_EQ(reasons().first(), "error code: 404");
    EXPECT_TRUE(reasons().last().startsWith("cannot load")) << reasons().last();
}

TEST_F(CommonWebWidget, CopiesTheAccountsCookiesWhenSomebodySignsIn)
{
    store.server().http().Get(
        "/cookies", [](const httplib::Request &request, httplib::Response &response) {
            response.set_content(request.get_header_value("Cookie"), "text/plain");
        });
    open();
    const auto sent = [this] {
        QStringList cookies =
            store.page().eval("(await fetch('/cookies')).text()").toString().split("; ");
        cookies.sort();
        return cookies.join(' ');
    };
    EXPECT_EQ(sent(), "");

    signIn("u1", "a=1;b=x=y;;c=");
    EXPECT_TRUE(waitFor([&] { return sent() == "a=1 b=x=y"; })) << sent();
    EXPECT_EQ(store.page().eval("document.cookie"), "");
}

TEST_F(CommonWebWidget, DragsOnlyBeyondTheStartDistanceWhileTheButtonIsDown)
{
    const QSignalSpy drags(&widget, &WebWidget::dragWidget);
    const auto invoke = [this](const char *slot, int x) {
        QCursor::setPos(x, 0);
        QMetaObject::invokeMethod(&widget, slot, Q_ARG(QPoint, {}));
    };
    QCursor::setPos(0, 0);
    QMetaObject::invokeMethod(&widget, "onDragWidget");
    invoke("onCefViewMouseMove", 1);
    invoke("onCefViewMouseLButtonUp", 1);
    invoke("onCefViewMouseMove", 100);
    EXPECT_EQ(drags.size(), 0);

    QMetaObject::invokeMethod(&widget, "onDragWidget");
    invoke("onCefViewMouseMove", 200);
    EXPECT_EQ(drags.size(), 1);
}
