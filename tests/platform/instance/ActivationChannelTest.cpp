#include "platform/instance/ActivationChannel.h"

#include "platform/instance/InstanceLock.h"

#include "HelperProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using platform::instance::ActivationChannel;
using platform::instance::InstanceLock;
using testsupport::HelperProcess;

namespace {

// Counts activations, processing events until want arrived or the time is up.
class Counter
{
public:
    explicit Counter(ActivationChannel& channel)
    {
        QObject::connect(&channel, &ActivationChannel::activateRequested, [this] { ++m_count; });
    }
    int waitFor(int want, int timeoutMs = 3000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (m_count < want && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_count;
    }
    int settle() { return waitFor(1 << 30, 300); }

private:
    int m_count = 0;
};

TEST(ActivationChannel, SecondStartDeliversTheRequest)
{
    const InstanceLock lock;
    ActivationChannel channel;
    ASSERT_TRUE(channel.listen());
    EXPECT_EQ(channel.fullServerName(), ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398"));
    Counter counter(channel);

    HelperProcess second({"activate"});
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(counter.waitFor(1), 1);
    EXPECT_TRUE(ActivationChannel::sendActivate(1000));
    EXPECT_EQ(counter.waitFor(2), 2);
}

TEST(ActivationChannel, SocketIsForTheUserOnly)
{
    ActivationChannel channel;
    ASSERT_TRUE(channel.listen());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(channel.fullServerName()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(ActivationChannel, NobodyListeningFailsQuickly)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ActivationChannel::sendActivate(5000));
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(ActivationChannel, CrashedInstanceLeavesNothingThatBlocksTheNextStart)
{
    const QString path = ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398");
    {
        HelperProcess crashed({"listen"});
        ASSERT_TRUE(crashed.waitForLine("listening"));
        crashed.crash();
    }
    ASSERT_TRUE(QFile::exists(path)); // the socket file stays behind

    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ActivationChannel::sendActivate(5000));
    EXPECT_LT(timer.elapsed(), 1000);

    const InstanceLock lock;
    ASSERT_TRUE(lock.isLocked());
    ActivationChannel channel;
    ASSERT_TRUE(channel.listen());
    Counter counter(channel);
    EXPECT_TRUE(ActivationChannel::sendActivate(1000));
    EXPECT_EQ(counter.waitFor(1), 1);
}

TEST(ActivationChannel, OnlyTheMessageNumberActivates)
{
    ActivationChannel channel;
    ASSERT_TRUE(channel.listen());
    Counter counter(channel);

    const struct { const char* name; QByteArray bytes; int activations; } cases[] = {
        {"other number", "33177\n", 0},
        {"no line end", "33176", 0},
        {"noise then the message", "hello\n33176\n", 1},
        {"two messages", "33176\n33176\n", 2},
        {"long line without end", QByteArray(4096, 'x'), 0},
    };
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalSocket socket;
        socket.connectToServer(channel.fullServerName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(c.bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(1000));
        expected += c.activations;
        EXPECT_EQ(counter.waitFor(expected, 1000), expected);
        EXPECT_EQ(counter.settle(), expected);
        socket.abort();
    }
}

int OpenDescriptors(qint64 pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    return int(fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

// Processes events until the channel holds want connections or the time is up.
int WaitForConnections(const ActivationChannel& channel, int want, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (channel.connectionCount() != want && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return channel.connectionCount();
}

TEST(ActivationChannel, ConnectionsHeldOpenAreClosedAfterTheTimeout)
{
    HelperProcess server({"listen", "700"});
    ASSERT_TRUE(server.waitForLine("listening"));
    const int before = OpenDescriptors(server.processId());

    constexpr int Held = 300;
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < Held; ++i) {
        held.push_back(std::make_unique<QLocalSocket>());
        held.back()->connectToServer(ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398"));
        ASSERT_TRUE(held.back()->waitForConnected(2000)) << i;
    }
    EXPECT_GE(OpenDescriptors(server.processId()), before + Held - 50) << "accepted while the others connected";

    const QDeadlineTimer deadline(4000);
    int open = Held;
    while (open > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        open = int(std::count_if(held.begin(), held.end(), [](const auto& socket) {
            return socket->state() == QLocalSocket::ConnectedState;
        }));
    }
    EXPECT_EQ(open, 0) << "connections the server closed";
    EXPECT_LE(OpenDescriptors(server.processId()), before + 1);
    // The server still serves a real second start.
    EXPECT_TRUE(ActivationChannel::sendActivate(1000));
    EXPECT_TRUE(server.waitForLine("activated"));
}

TEST(ActivationChannel, TheServerCountsItsOpenConnections)
{
    ActivationChannel channel;
    channel.setConnectionTimeout(300);
    ASSERT_TRUE(channel.listen());
    QLocalSocket idle;
    idle.connectToServer(channel.fullServerName());
    ASSERT_TRUE(idle.waitForConnected(1000));
    EXPECT_EQ(WaitForConnections(channel, 1, 1000), 1);
    EXPECT_EQ(WaitForConnections(channel, 0, 2000), 0);
}

TEST(ActivationChannel, AFloodOfRandomBytesActivatesNothingAndLeavesTheChannelWorking)
{
    ActivationChannel channel;
    ASSERT_TRUE(channel.listen());
    Counter counter(channel);
    HelperProcess flood({"flood", "100"});
    ASSERT_TRUE(flood.waitForLine("flooded", 60000));
    EXPECT_EQ(flood.exitCode(), 0);
    EXPECT_EQ(counter.settle(), 0);
    EXPECT_EQ(WaitForConnections(channel, 0, 6000), 0);
    EXPECT_TRUE(ActivationChannel::sendActivate(1000));
    EXPECT_EQ(counter.waitFor(1), 1);
}

TEST(ActivationChannel, AFolderAtTheSocketPathFailsWithAReasonOnBothSides)
{
    const QString path = ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398");
    ASSERT_TRUE(QDir().mkpath(path));
    ActivationChannel channel;
    EXPECT_FALSE(channel.listen());
    EXPECT_FALSE(channel.errorString().isEmpty());
    QString error;
    EXPECT_FALSE(ActivationChannel::sendActivate(500, QStringLiteral("95AD2878-14B5-43B5-BF14-173B00D2E398"), &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(QDir().rmdir(path));
}

} // namespace
