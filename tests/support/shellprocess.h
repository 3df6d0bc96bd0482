#pragma once

#include "support/testing.h"

#include <QProcess>

namespace test {

/// The real `halix`, headless, on the test's profile (so that test::events and its siblings read
/// its journal) and with the sandbox's add-ons.
class ShellProcess
{
public:
    /// With StayOpen the shell believes that it has a screen.
    enum class Dialogs { Cancelled, StayOpen };

    /// `changes` are set in the shell's environment, over this process's.
    explicit ShellProcess(QStringList arguments, Dialogs dialogs = Dialogs::Cancelled,
                          const QProcessEnvironment &changes = {});
    ~ShellProcess();
    Q_DISABLE_COPY_MOVE(ShellProcess)

    /// The exit code, or -1 for a crash or a hang.
    int waitForExit();
    /// Sends SIGTERM, then as waitForExit().
    int terminate();
    void kill();

    qint64 processId() const { return m_process.processId(); }
    QString standardError();

private:
    QProcess m_process;
    QByteArray m_standardError;
};

} // namespace test
