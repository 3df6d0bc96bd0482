/*
 * Runs the selected tests, each in a child process when there are two or more, and otherwise in
 * this process. Google Test tells the listener of the start before it sets up the global
 * environment, so a parent starts its children and exits without ever making a sandbox or an
 * application object. A child gets a filter for one test and goes on to HostEnvironment and the
 * test itself.
 */
#include "khalixium/khalixapplication.h"
#include "support/profile.h"

#include <QProcess>
#include <QTextCodec>

// The add-on keeps state for the life of its process, so each test gets a process of its own, with
// a fresh profile and a headless application object.

namespace {

class SelectedTests : public testing::EmptyTestEventListener
{
public:
    explicit SelectedTests(char **argv)
        : m_program(argv[0])
    {}

    /// When several tests are selected, runs each in a child and exits.
    void OnTestProgramStart(const testing::UnitTest &tests) override
    {
        // This is what ends the recursion: a child has one test selected and returns here.
        if (tests.test_to_run_count() < 2)
            return;
        QStringList failed;
        for (const QString &name : selectedNames(tests)) {
            // A crash or a failed start gives a negative result, so it counts as a failure too.
            if (QProcess::execute(m_program, {"--gtest_brief=1", "--gtest_filter=" + name}) != 0)
                failed.append(name);
        }
        for (const QString &name : failed)
            std::printf("FAILED: %s\n", qPrintable(name));
        std::printf("%d passed, %d failed\n", tests.test_to_run_count() - failed.size(),
                    failed.size());
        std::exit(failed.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE);
    }

private:
    static QStringList selectedNames(const testing::UnitTest &tests)
    {
        QStringList names;
        for (int suiteIndex = 0; suiteIndex < tests.total_test_suite_count(); ++suiteIndex) {
            const testing::TestSuite *suite = tests.GetTestSuite(suiteIndex);
            for (int index = 0; index < suite->total_test_count(); ++index) {
                // should_run() already takes the filter of the command line into account.
                if (const testing::TestInfo *info = suite->GetTestInfo(index); info->should_run())
                    names.append(QString("%1.%2").arg(suite->name(), info->name()));
            }
        }
        return names;
    }

    QString m_program;
};

class HostEnvironment : public testing::Environment
{
public:
    explicit HostEnvironment(char **argv)
        : m_argv(argv)
    {}

    // The sandbox comes first, because it sets HOME and the profile that the application is to
    // work with. TearDown() goes the other way round, so the folders outlast the application.
    void SetUp() override
    {
        m_sandbox.emplace();
        KHalixApplication::prepareProcess(true);
        m_application.emplace(m_argc, m_argv);
    }

    void TearDown() override
    {
        m_application.reset();
        m_sandbox.reset();
    }

private:
    // A member, because Qt's application classes keep a reference to the count. With 1, only the
    // program's name is passed on.
    int m_argc = 1;
    char **m_argv;
    std::optional<test::Sandbox> m_sandbox;
    std::optional<KHalixApplication> m_application;
};

} // namespace

int main(int argc, char **argv)
{
    // Makes qPrintable() and other local 8-bit conversions give UTF-8 whatever the locale is.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    testing::InitGoogleMock(&argc, argv);
    // Google Test takes ownership of the listener and of the environment.
    testing::UnitTest::GetInstance()->listeners().Append(new SelectedTests(argv));
    testing::AddGlobalTestEnvironment(new HostEnvironment(argv));
    return RUN_ALL_TESTS();
}
