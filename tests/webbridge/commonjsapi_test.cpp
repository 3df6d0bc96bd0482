#include "support/apipage.h"
#include "support/profile.h"
#include "webbridge/kbexilcommonjsapi.h"

using namespace test;
using testing::ElementsAre;

TEST(CommonJsApi, LogsThePagesTextAtItsLevel)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    page.call("writeLogInfo", {{"text", "a"}, {"level", "ERROR"}});
    page.call("writeLogInfo", {{"text", 1000000}, {"level", "error"}});
    page.call("writeLogInfo", {{"level", "error"}});

    EXPECT_THAT(logLines("KBexilCommonJsApi", "info"), ElementsAre("--XX jscall XX-- a"));
    EXPECT_THAT(logLines("KBexilCommonJsApi", "error"), ElementsAre("--XX jscall XX-- 1000000"));

    page.call("writeLogInfo", {{"text", QString(5000, 'y')}});
    EXPECT_EQ(logLines("KBexilCommonJsApi", "info").last(),
              "--XX jscall XX-- " + QString(4096 - 17, 'y') + "… (cut from 5017 characters)");
}

TEST(CallResult, MapsMergeAndOtherValuesReplace)
{
    KxWebViewJSContext context;
    context.result()["callstatus"] = "ok";
    KBexilCommonJsApi::setResult(context, {{"n", 0.5}, {"bytes", QByteArray("é")}});
    EXPECT_EQ(json(context.resultText()), json(R"({"callstatus": "ok", "n": 0.5, "bytes": "é"})"));

    KBexilCommonJsApi::setResult(context, QVariant());
    EXPECT_EQ(context.resultText(), "null");
}
