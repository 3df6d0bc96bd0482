#include "orx/deployment.h"
#include "orx/settings.h"
#include "os/namedmutex.h"
#include "storeapi/fonts/fontregistry.h"
#include "support/profile.h"

#include <QProcess>

#include <csignal>
#include <future>
#include <limits>
#include <sys/wait.h>

using namespace test;

namespace {

QString registryFile()
{
    return profilePath("home/bexilFonts/cache/jsonCache/fontsdata");
}

/// The file, as a program that shares only the key reads it.
QByteArray storedText()
{
    const QByteArray key = orx::deployment::key(orx::deployment::Key::FontCacheKey);
    QProcess openssl;
    openssl.start("openssl",
                  {"enc", "-d", "-aes-256-ecb", "-K", key.toHex(), "-in", registryFile()});
    EXPECT_TRUE(openssl.waitForFinished());
    return openssl.readAllStandardOutput();
}

QJsonArray storedRecords()
{
    return json(storedText()).toArray();
}

QString newFonts()
{
    return orx::KCommonSettings().value("Online Fonts/NewFonts").toString();
}

void record(const QVariantMap &args)
{
    EXPECT_TRUE(updateOnlineFontRegistry(onlineFontFromArgs(args)));
}

pid_t runInChildProcess(const std::function<void()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    return child;
}

} // namespace

TEST(FontRegistry, KeepsOneRecordForEachWholeName)
{
    writeFile(registryFile(), QByteArray(64, '\x9c'));
    record({{"name", "Sans Bold"}, {"id", 1}, {"price", 3}});
    record({{"name", "Sans"}, {"id", 2}, {"viplevel", 12}, {"md5", "abc"}});
    record({{"name", "Sans Bold"},
            {"id", 5000000000LL},
            {"price", 4},
            {"businessFont", true},
            {"familyName", "黑体"},
            {"weightName", "Bold"}});

    EXPECT_EQ(newFonts(), ";Sans Bold;Sans");
    EXPECT_EQ(storedRecords(), json(R"([
        {"fontname": "Sans", "fontId": 2, "price": 0, "viplevel": 12, "vipFont": true,
         "businessFont": false, "familyName": "", "weightName": ""},
        {"fontname": "Sans Bold", "fontId": 5000000000, "price": 4, "viplevel": 0, "vipFont": false,
         "businessFont": true, "familyName": "黑体", "weightName": "Bold"}])")
                                   .toArray());
}

TEST(FontRegistry, KeepsEveryIdExact)
{
    record({{"name", "Largest"}, {"id", std::numeric_limits<qint64>::max()}});
    record({{"name", "Odd"}, {"id", (1LL << 53) + 1}});
    record({{"name", "Smallest"}, {"id", std::numeric_limits<qint64>::min()}});

    const QByteArray text = storedText();
    EXPECT_TRUE(text.contains(R"("fontId" : 9223372036854775807,)")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"("fontId" : 9007199254740993,)"));
    EXPECT_TRUE(text.contains(R"("fontId" : -9223372036854775808,)"));
}

TEST(FontRegistry, ReadsWhatIsSoundInADamagedText)
{
    const std::pair<QByteArray, QStringList> cases[] = {
        {R"({"fontname": "A"})", {}},
        {R"([{"fontname": "B"}, /* gone */ null, 7, {"fontname": "A"}])", {"A", "B"}},
        {R"([{"fontname": "A", "fontId": "1"}, {"fontname": []}, {"fontname": 3}])", {"3"}},
        {R"([{"fontname": "A", "viplevel": 1e30}, {"fontname": "B", "pri)", {"B"}},
        {R"([{"fontname": "A"}, )" + QByteArray(5000, '['), {"A"}},
    };
    for (const auto &[text, names] : cases)
        EXPECT_EQ(parseOnlineFontCache(text).keys(), names) << text.left(80).toStdString();
}

TEST(FontRegistry, LosesNothingWhenProcessesRecordAtOnce)
{
    constexpr int kFontsEach = 25;
    const auto recordMany = [](const QString &prefix) {
        for (int number = 0; number < kFontsEach; ++number)
            record({{"name", prefix + QString::number(number)}});
    };
    const pid_t child = runInChildProcess([&] { recordMany("child"); });
    recordMany("parent");
    waitpid(child, nullptr, 0);

    EXPECT_EQ(storedRecords().size(), 2 * kFontsEach);
    EXPECT_EQ(newFonts().count(';'), 2 * kFontsEach);
}

TEST(NamedMutex, IsReleasedByTheDeathOfItsHolder)
{
    const QString name = sandboxPath("mutex");
    const pid_t holder = runInChildProcess([&name] {
        const os::NamedMutexLocker locker(name);
        raise(SIGSTOP);
    });
    waitpid(holder, nullptr, WUNTRACED);

    auto waiter =
        std::async(std::launch::async, [&name] { return os::NamedMutexLocker(name).isLocked(); });
    EXPECT_TRUE(os::NamedMutexLocker(name + "2").isLocked());
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(waiter.get());
}
