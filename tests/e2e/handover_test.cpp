#include "orx/dirs.h"
#include "os/ownerlock.h"
#include "support/messagesocket.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"

#include <QUrlQuery>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

using namespace test;

namespace {

QString lockPath()
{
    return profilePath("halix.lock");
}

/// A connection of this process to the shell's message window, as any local program may make.
class RawSender
{
public:
    RawSender()
        : m_socket(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
        , m_connected(
              connectToMessageWindow(m_socket, QString::fromUtf8(os::OwnerLock::note(lockPath()))))
    {}
    ~RawSender() { close(m_socket); }
    Q_DISABLE_COPY_MOVE(RawSender)

    bool isConnected() const { return m_connected; }

    /// How much of the bytes went out before the shell closed the connection.
    qint64 send(const QByteArray &bytes)
    {
        qint64 sent = 0;
        while (sent < bytes.size()) {
            const ssize_t written = ::send(m_socket, bytes.constData() + sent,
                                           size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (written <= 0)
                break;
            sent += written;
        }
        return sent;
    }

    /// Whether the shell has closed its end, waiting for that.
    bool waitForClose()
    {
        return waitFor([this] {
            char byte = 0;
            return recv(m_socket, &byte, 1, MSG_DONTWAIT) == 0;
        });
    }

private:
    const int m_socket;
    const bool m_connected;
};

/// Empty is none.
QProcessEnvironment withRuntimeFolder(const QString &folder)
{
    QProcessEnvironment environment;
    environment.insert("XDG_RUNTIME_DIR", folder);
    return environment;
}

/// A later start that asks for the template page, and whether the running shell opened it.
void expectHandedOver(TestStore &store, int page, const QProcessEnvironment &environment = {})
{
    ShellProcess later({"--open", "template", "--command", "action=openTemplate&id=7"},
                       ShellProcess::Dialogs::Cancelled, environment);
    EXPECT_EQ(later.waitForExit(), 0) << later.standardError();
    EXPECT_EQ(
        QUrlQuery(QUrl(store.page(page).eval("location.href").toString())).queryItemValue("id"),
        "7");
}

} // namespace

TEST(HandOver, ALaterStartFindsTheShellFromTheProfileWhateverItsEnvironment)
{
    TestStore store;
    store.start();
    // Qt takes a runtime folder only when it is the user's alone.
    const auto runtimeFolder = [](const QString &name) {
        const QString path = sandboxPath(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const QString runtime = runtimeFolder("run-first");
    ShellProcess running({"--store", store.url()}, ShellProcess::Dialogs::Cancelled,
                         withRuntimeFolder(runtime));
    store.page();
    // From su, ssh or cron: another runtime folder, or none.
    const QString other = runtimeFolder("run-other");
    expectHandedOver(store, 1, withRuntimeFolder(other));
    expectHandedOver(store, 2, withRuntimeFolder(""));
    EXPECT_EQ(store.pageCount(), 3);

    // Only the profile's owner can take the lock, or read where the shell listens.
    EXPECT_EQ(QFile::permissions(lockPath()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (geteuid() == 0) {
        const pid_t child = fork();
        if (child == 0) {
            const bool refused =
                setgid(65534) == 0 && setuid(65534) == 0
                && os::OwnerLock(lockPath()).state() == os::OwnerLock::State::Refused
                && os::OwnerLock::note(lockPath()).isEmpty();
            _exit(refused ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(running.terminate(), 0) << running.standardError();
}

TEST(HandOver, AStartThatCanNeitherRunNorHandOverSaysSoAndEnds)
{
    // The lock's holder names an address where nobody listens.
    QDir().mkpath(orx::dirs::profile());
    os::OwnerLock holder(lockPath());
    ASSERT_EQ(holder.state(), os::OwnerLock::State::Held);
    ASSERT_TRUE(holder.publish("@halix-window-nobody"));

    ShellProcess later({"--open", "template"});
    EXPECT_GT(later.waitForExit(), 0);
    EXPECT_EQ(later.standardError().count('\n'), 1) << later.standardError();
    EXPECT_TRUE(later.standardError().contains("takes no requests")) << later.standardError();
}

TEST(HandOver, TheShellCutsOffSendersThatSendTooMuchOrTooSlowly)
{
    TestStore store;
    store.start();
    ShellProcess running({"--store", store.url()});
    store.page();
    const double peakBefore = memoryMiB(running.processId(), "VmHWM");

    // A message that says it is 1 GiB long, and is sent as fast as the shell reads.
    RawSender flood;
    ASSERT_TRUE(flood.isConnected());
    const QByteArray chunk(64 * 1024 * 1024, 'x');
    qint64 sent = flood.send(messageHeader(1, 1U << 30));
    for (int round = 0; round < 4; ++round) {
        const qint64 part = flood.send(chunk);
        sent += part;
        if (part < chunk.size())
            break;
    }
    EXPECT_LT(sent, chunk.size()) << "the shell read on";
    EXPECT_TRUE(flood.waitForClose());
    const double growth = memoryMiB(running.processId(), "VmHWM") - peakBefore;
    EXPECT_LT(growth, 64) << "MiB";
    std::printf("peak memory of the shell: %.1f MiB before, %.1f MiB more after sending %lld "
                "bytes\n",
                peakBefore, growth, qint64(sent));

    // Idle, and part of a message that never ends.
    RawSender idle;
    RawSender partial;
    ASSERT_EQ(partial.send(messageHeader(1, 100) + "part"), 16);
    EXPECT_TRUE(idle.waitForClose());
    EXPECT_TRUE(partial.waitForClose());
    expectHandedOver(store, 1);
}
