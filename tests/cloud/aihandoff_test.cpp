#include "cloud/kxaipvxsummaryinvoker.h"
#include "common/moduleidentity.h"
#include "orx/settings.h"
#include "os/messagewindow.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/filedialog.h"
#include "support/profile.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QProcess>

using namespace test;
using testing::EndsWith;
using testing::StartsWith;

namespace {

constexpr char kWindowClass[] = "KxAiPvxMsgWndClass_Summary";
constexpr char kWindowTitle[] = "KxAiPvxMsgWnd_Summary";
constexpr char kCompatibleKey[] = "kaipvx/bexil/AiPvxSummaryCompatible";

struct AiHandOff : testing::Test
{
    void SetUp() override
    {
        EXPECT_TRUE(
            orx::KPluginsSettings().store(kCompatibleKey, writeFile(sandboxPath("kaipvx"), "")));
        page.serve<KHalixBexilAPI>(false);
    }

    void startListener(const QString &mode = {})
    {
        listener.start(buildPath("tests/windowlistener"), {kWindowClass, kWindowTitle, mode});
        ASSERT_TRUE(listener.waitForReadyRead());
    }

    void invoke() const { invoker->invoke(slides, "design", "store", {{"scene", "mall"}}); }

    static QStringList log() { return logLines(GetSelfModuleName()); }
    static bool isMarkedCompatible() { return orx::KPluginsSettings().value(kCompatibleKey) != ""; }
    static bool waitForFailureEvent()
    {
        return waitFor([] { return !events("bexil_serv_func").isEmpty(); })
               && events("bexil_serv_func")
                      == json(
                             R"([{"scene": "mall", "upload_status": "fail", "component": "halix"}])")
                             .toArray();
    }

    const QString slides = writeFile(sandboxPath("user/Desktop/演示.pptx"), "");
    KxAiPvxSummaryInvoker *invoker = KxAiPvxSummaryInvoker::instance();
    ApiPage page;
    QProcess listener;
};

} // namespace

TEST_F(AiHandOff, TheChosenFileReachesAWindowThatAppearsLaterInAnotherProcess)
{
    chooseInNextFileDialog(slides);
    const QVariantMap args{
        {"action", "design"}, {"origin", "store"}, {"reportData", QVariantMap{{"scene", "mall"}}}};
    EXPECT_EQ(page.call("openAiPvxBeautify", args), "1");
    EXPECT_EQ(actions("notifyOpenFiles").at(0)["files"], QJsonArray{slides});
    ASSERT_TRUE(waitFor([] { return !log().isEmpty(); }));

    startListener();
    const qint64 handle = listener.processId();
    ASSERT_TRUE(waitFor([&] { return listener.state() == QProcess::NotRunning; }));
    const QStringList heard = QString(listener.readAll()).split('\n');
    EXPECT_EQ(heard.value(1), "2");
    const QJsonObject report{{"scene", "mall"}, {"act", "select"}, {"file_name", slides}};
    EXPECT_EQ(json(heard.value(2)), (QJsonObject{{"filePath", slides},
                                                 {"action", "design"},
                                                 {"origin", "store"},
                                                 {"reportData", report}}));
    EXPECT_EQ(
        log().last(),
        QString("Success KxAiPvxSummaryInvoker::onWaitForHwndTimeOut m_lastOpenData: %1 target: %2")
            .arg(heard.value(2), QString::number(handle)));
    EXPECT_TRUE(events("bexil_serv_func").isEmpty());
}

TEST_F(AiHandOff, GivesUpAfter151SearchesAndMarksTheAddOnForLaterRuns)
{
    const QStringList names = page.call("querySupportInterface").toVariant().toStringList();
    EXPECT_EQ(names.mid(21, 3).join(' '), "pvxaigc AiPvxMoreDesign AiPvxFullTextBeautify");

    invoke();
    // In place of half a minute of timers.
    for (int search = 0; search < 160; ++search)
        QMetaObject::invokeMethod(invoker, "onWaitForHwndTimeOut");

    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 151);
    EXPECT_THAT(lines.first().toStdString(), EndsWith("} m_dataTimeOutCntLeft 149"));
    EXPECT_THAT(lines.last().toStdString(), StartsWith("Failed "));
    EXPECT_TRUE(waitForFailureEvent());
    EXPECT_FALSE(isMarkedCompatible());
    EXPECT_TRUE(invoker->isCompatible());
}

TEST_F(AiHandOff, ASecondRequestTakesOverTheSearchesOfTheFirst)
{
    invoke();
    invoke();
    // The searches that are due on the next turn, without the timed ones.
    QCoreApplication::sendPostedEvents(invoker, QEvent::MetaCall);
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_THAT(lines.first().toStdString(), EndsWith("m_dataTimeOutCntLeft 149"));
}

TEST_F(AiHandOff, AWindowThatDoesNotAnswerIsIncompatible)
{
    // It cannot answer, because the send blocks its thread.
    QLocalServer window;
    ASSERT_TRUE(window.listen(os::MessageWindow::address(kWindowClass, kWindowTitle)));
    invoke();

    EXPECT_TRUE(waitForFailureEvent());
    EXPECT_FALSE(isMarkedCompatible());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(AiHandOff, AWindowThatClosesIsAFailureButStaysCompatible)
{
    startListener("hang-up");
    invoke();

    EXPECT_TRUE(waitForFailureEvent());
    EXPECT_TRUE(isMarkedCompatible());
    EXPECT_THAT(log().value(0).toStdString(), StartsWith("Failed "));
    listener.waitForFinished();
}

TEST_F(AiHandOff, ACancelledChoiceIsOnlyReported)
{
    EXPECT_EQ(page.call("openAiPvxBeautify")["errormsg"], "json no action param");
    EXPECT_EQ(page.call("openAiPvxBeautify", {{"action", "design"}, {"reportData", "x"}}), "1");

    EXPECT_EQ(events("bexil_serv_func"), json(R"([{"act": "select", "file_name": "null",
                                                   "upload_status": "cancel", "component": "halix"}])")
                                             .toArray());
    EXPECT_TRUE(actions("notifyOpenFiles").isEmpty());
}

TEST_F(AiHandOff, NeedsTheAddOnsFile)
{
    QFile::remove(sandboxPath("kaipvx"));
    EXPECT_EQ(page.call("openAiPvxBeautify", {{"action", "design"}})["errormsg"],
              "kaipvx plugin not compatible.");
}
