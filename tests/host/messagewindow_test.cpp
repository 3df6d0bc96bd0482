/*
 * Takes all spare file descriptors from the process while a connection waits for
 * MessageWindowHost, then gives them back and checks that a message sent over that connection
 * still arrives.
 */
#include "os/messagewindow.h"
#include "support/messagesocket.h"
#include "support/testing.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace test;

namespace {

/// The descriptor that the process would get next: every one below it is taken.
int nextDescriptor()
{
    // dup returns the lowest free number. If that is 12, then 0 to 11 are taken, and a limit of 12
    // leaves none to hand out.
    const int next = dup(STDIN_FILENO);
    close(next);
    return next;
}

QStringList warnings;

// Qt takes a plain function as its message handler, so the texts go to a variable outside the
// test.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings.append(text);
}

} // namespace

TEST(MessageWindowHost, TakesConnectionsAgainOnceItHasDescriptorsToSpare)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' own checks need descriptors that this test takes away";
#endif
    os::MessageWindowHost host;
    ASSERT_TRUE(host.listen());
    QByteArrayList received;
    QObject::connect(&host, &os::MessageWindowHost::copyDataReceived,
                     [&received](quint64, const QByteArray &data) { received.append(data); });
    // Made before the limit drops, because this socket needs a descriptor too.
    const int sender = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sender, 0);

    // The connection waits in the listener's queue while the process has no descriptor to spare.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Only the soft limit changes, so the process may raise it again.
    rlimit exhausted = limit;
    exhausted.rlim_cur = rlim_t(nextDescriptor());
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    ASSERT_TRUE(connectToMessageWindow(sender, host.address()));
    // The outcome is checked after the limit and the handler are restored; a failed assertion here
    // would leave the test with both still changed.
    const bool paused = waitFor([] { return !warnings.isEmpty(); });
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(paused);
    EXPECT_THAT(warnings.first().toStdString(),
                testing::StartsWith("The message window takes no connection for a while"));

    const QByteArray bytes = message(1, "[\"--open\",\"library\"]");
    ASSERT_EQ(send(sender, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL),
              ssize_t(bytes.size()));
    EXPECT_TRUE(waitFor([&received] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QByteArrayList{"[\"--open\",\"library\"]"});
    close(sender);
}
