#include "os/messagewindow.h"
#include "support/testing.h"

#include <QtEndian>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

using namespace test;

namespace {

/// The descriptor that the process would get next: every one below it is taken.
int nextDescriptor()
{
    const int next = dup(STDIN_FILENO);
    close(next);
    return next;
}

/// Connects a socket, made beforehand, to a name in the abstract namespace.
bool connectAbstract(int socket, const QString &address)
{
    const QByteArray name = address.mid(1).toUtf8();
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), where.sun_path + 1);
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return connect(socket, reinterpret_cast<sockaddr *>(&where), size) == 0;
}

QByteArray message(quint64 kind, const QByteArray &data)
{
    QByteArray bytes(12, '\0');
    qToBigEndian(kind, bytes.data());
    qToBigEndian(quint32(data.size()), bytes.data() + 8);
    return bytes + data;
}

QStringList warnings;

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
    const int sender = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sender, 0);

    // The connection waits in the listener's queue while the process has no descriptor to spare.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit exhausted = limit;
    exhausted.rlim_cur = rlim_t(nextDescriptor());
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    ASSERT_TRUE(connectAbstract(sender, host.address()));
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
