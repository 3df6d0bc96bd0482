#include "cloud/kxresourceshopcontroller.h"
#include "khalixium/khalixservicescobclient.h"
#include "mrvlite/cloud/thriftbuffer.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QCoreApplication>

using namespace test;
using namespace apache::thrift;
using Controller = KxResourceShopController;
using WidgetType = KHalixPage::WidgetType;

namespace {

constexpr char kLogTag[] = "KxResourceShopController::recv_applyBexilResource";

std::string replyWithoutAnswer()
{
    const ThriftBuffer buffer;
    buffer.protocol()->writeMessageBegin("applyBexilResource", protocol::T_REPLY, 0);
    buffer.protocol()->writeFieldStop();
    return buffer.bytes();
}

std::string exceptionReply()
{
    const ThriftBuffer buffer;
    buffer.protocol()->writeMessageBegin("applyBexilResource", protocol::T_EXCEPTION, 0);
    TApplicationException("the editor is busy").write(buffer.protocol().get());
    return buffer.bytes();
}

class TaskpaneBackEnd : public testing::TestWithParam<bool>
{};

} // namespace

TEST_P(TaskpaneBackEnd, DeliversTheRequestDecodedToTheEditor)
{
    setConfig("services/direct", GetParam());
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const QVariantMap request{{"appId", "picture_resourceshop"}, {"mode", "1"}, {"x", "\u56fe"}};
    const auto open = [&] {
        return page.call("common.bexilresource.openSplitResourceShop", request);
    };
    page.call("common.bexilresource.setOpenSplitResourceShopMode", request);
    EXPECT_EQ(open()["result"], false);

    const KHalixPage *writer = openPage(WidgetType::Writer);
    openPage(WidgetType::Spreadsheet);
    mainWindow()->tabBar()->activateTab(1);
    EXPECT_EQ(open(), json(R"({"callstatus": "ok", "errormsg": "ok", "result": true})"));
    EXPECT_EQ(actions("applyBexilResource").size(), GetParam() ? 1 : 0);
    mainWindow()->tabBar()->activateTab(0);
    open();

    ASSERT_TRUE(waitFor([] { return actions("applyBexilResource").size() == 2; }));
    EXPECT_EQ(actions("applyBexilResource").at(0), json(R"({
        "type": 3, "method": "openBexilResourceTaskpane", "request":
        {"appId": "picture_resourceshop", "mode": "1", "openmode": "taskpane", "x": "\u56fe"}})"));
    EXPECT_EQ(actions("applyBexilResource").at(1)["type"], 4);
    mainWindow()->tabBar()->activateTab(1);
    EXPECT_TRUE(visibleTexts(writer).join(' ').contains("picture_resourceshop"));
    EXPECT_EQ(logLines(kLogTag), QStringList());
}

INSTANTIATE_TEST_SUITE_P(DirectOrNot, TaskpaneBackEnd, testing::Bool());

TEST(TaskpaneReply, AFailureEndsInOneLogLine)
{
    const std::pair<std::string, QString> cases[] = {
        {exceptionReply(), "the editor is busy"},
        {replyWithoutAnswer(), "applyBexilResource failed: unknown result"},
        {exceptionReply().substr(0, 12), "No more data to read."},
        {"", "No more data to read."},
    };
    std::string reply;
    const auto client = std::make_shared<KHalixServicesCobClient>([&](const std::string &) {
        if (reply.empty())
            throw TException("the editor is gone");
        return reply;
    });
    QStringList expected;
    for (const auto &[bytes, text] : cases) {
        reply = bytes;
        expected.append(text);
        EXPECT_TRUE(
            Controller::applyBexilResource(client, Controller::recv_applyBexilResource, "m", "d"));
        ASSERT_TRUE(waitFor([&] { return logLines(kLogTag).size() >= expected.size(); }));
    }
    EXPECT_EQ(logLines(kLogTag, "error"), expected);
}

TEST(TaskpaneReply, NeverComesWithoutABackEndOrAfterTheClient)
{
    const auto completion = [](KHalixServicesCobClient *) { ADD_FAILURE(); };
    EXPECT_FALSE(Controller::applyBexilResource(std::make_shared<KHalixServicesCobClient>(),
                                                completion, "m", "d"));

    auto client =
        std::make_shared<KHalixServicesCobClient>([](const std::string &call) { return call; });
    EXPECT_TRUE(Controller::applyBexilResource(client, completion, "m", "d"));
    client.reset();
    QCoreApplication::processEvents();
}
