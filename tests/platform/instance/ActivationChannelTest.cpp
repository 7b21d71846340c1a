#include "platform/instance/ActivationChannel.h"

#include "platform/instance/InstanceLock.h"

#include "HelperProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <sys/stat.h>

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

} // namespace
