#include "support/profile.h"
#include "webbridge/kbexilwebpageprofiler.h"

using namespace test;

TEST(PageLoadProfiler, ReportsEachLoadOnceAndLeavesUnmeasuredSpansEmpty)
{
    KBexilWebPageProfiler profiler("kbexilpage");
    profiler.reportFailure("no browser yet");
    profiler.markCefReady();
    profiler.markLoadEnd();
    profiler.reportSuccess();
    profiler.reportSuccess();
    profiler.markLoadStart();
    profiler.markScriptReady();
    profiler.reportSuccess();

    const QJsonArray reports = events("bexil_common_webpage_perf");
    ASSERT_EQ(reports.size(), 3);
    const auto spans = [](const QJsonValue &report) {
        QStringList measured;
        for (const char *key : {"cef_time", "webload_time", "jsinit_time", "total_time"})
            measured.append(report[key].toString().isEmpty() ? "" : key);
        return measured.join(' ').simplified();
    };
    EXPECT_EQ(reports[0]["load_type"], "webloadfai");
    EXPECT_EQ(reports[0]["error_reason"], "no browser yet");
    EXPECT_EQ(spans(reports[0]), "total_time");
    EXPECT_EQ(reports[1]["load_type"], "webloadsuc");
    EXPECT_EQ(spans(reports[1]), "cef_time webload_time jsinit_time total_time");
    // Without a script-ready mark, the script counts as ready when the page is shown.
    EXPECT_GE(reports[1]["jsinit_time"].toString().toLongLong(),
              reports[1]["webload_time"].toString().toLongLong());
    EXPECT_EQ(spans(reports[2]), "cef_time jsinit_time total_time");
    for (const QJsonValue &report : reports) {
        EXPECT_EQ(report["pagetype"], "kbexilpage");
        EXPECT_EQ(report["version"], "6.0");
        EXPECT_EQ(report["apptype"], "halix");
    }
}
