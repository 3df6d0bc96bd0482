/*
 * Starts a copy of the shell from the sandbox's suite as a child process and follows it to its
 * end. The constructor returns once the process has started, and the waits keep this process's
 * event loop running. A shell still running at destruction must end cleanly on SIGTERM, or the
 * test fails; kill() then removes what is left.
 */
#include "shellprocess.h"

#include "orx/dirs.h"
#include "profile.h"

namespace test {
namespace {

/// The shell looks for its add-ons beside its own folder.
QString installedShell()
{
    const QString path = sandboxPath("suite/bin/halix");
    QDir().mkpath(sandboxPath("suite/bin"));
    QFile::link(buildPath("lib"), sandboxPath("suite/lib"));
    // Copied, because Linux reports a linked program under its target's path, which would lead to
    // the build folder. For a second shell in the same test, neither call replaces what is there.
    QFile::copy(buildPath("bin/halix"), path);
    return path;
}

} // namespace

ShellProcess::ShellProcess(QStringList arguments, Dialogs dialogs,
                           const QProcessEnvironment &changes)
{
    // This process's environment asks for the off-screen platform; a headless shell must not need
    // it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (dialogs == Dialogs::Cancelled) {
        arguments.prepend("--headless");
        for (const char *name :
             {"QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "QTWEBENGINE_DISABLE_SANDBOX"})
            environment.remove(name);
    }
    // Applied last, so a test can set even a variable that was removed above.
    for (const QString &name : changes.keys())
        environment.insert(name, changes.value(name));
    m_process.setProcessEnvironment(environment);
    m_process.start(installedShell(), QStringList{"--profile", orx::dirs::profile()} + arguments);
    EXPECT_TRUE(m_process.waitForStarted());
}

ShellProcess::~ShellProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        EXPECT_EQ(terminate(), 0) << standardError();
    }
    kill();
}

int ShellProcess::waitForExit()
{
    const bool ended = waitFor([this] { return m_process.state() == QProcess::NotRunning; });
    // The exit code means something only after a normal exit.
    return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int ShellProcess::terminate()
{
    m_process.terminate();
    return waitForExit();
}

void ShellProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

QString ShellProcess::standardError()
{
    // QProcess hands out each byte once, so the text is gathered and every call returns all of it
    // so far.
    return m_standardError += m_process.readAllStandardError();
}

} // namespace test
