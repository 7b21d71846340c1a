/*
 * Tests ActivationChannel, the local socket a running instance listens on so that a second start
 * can ask it to activate. listen() creates the socket at serverPath of a fixed name.
 * sendActivate() returns whether the request reached a listener, and activateRequested fires once
 * per complete line holding the message number. Delivery is checked from helper processes and
 * threads: quick failure with nobody listening, a crashed instance's leftover file, stray bytes,
 * connections held open past the timeout, a folder at the path, and a listener whose queue is
 * full. Counter, WaitForConnections and WaitUntil process events, so the channel's signals arrive
 * while a test waits.
 */
#include "platform/instance/ActivationChannel.h"

#include "platform/instance/InstanceLock.h"

#include "HelperProcess.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using platform::instance::ActivationChannel;
using platform::instance::InstanceLock;
using testsupport::HelperProcess;
using testsupport::WaitUntil;

namespace {

// Counts activations, processing events until want arrived or the time is up.
class Counter
{
public:
    explicit Counter(ActivationChannel& channel)
    {
        // Each activateRequested signal adds one to m_count.
        QObject::connect(&channel, &ActivationChannel::activateRequested, [this] { ++m_count; });
    }
    int waitFor(int want, int timeoutMs = 3000)
    {
        WaitUntil([&] { return m_count >= want; }, timeoutMs);
        return m_count;
    }
    // settle asks for a count that never comes, so it waits the whole 300 ms and returns what
    // arrived. That catches activations beyond the expected number.
    int settle() { return waitFor(1 << 30, 300); }

private:
    int m_count = 0;
};

TEST(ActivationChannel, SecondStartDeliversTheRequest)
{
    // The lock is held as a running instance holds it.
    const InstanceLock lock;
    ActivationChannel channel;
    ASSERT_TRUE(channel.listen());
    EXPECT_EQ(channel.fullServerName(), ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398"));
    Counter counter(channel);

    // The request comes from a separate process. Exit code 0 and one activation show that it went
    // through.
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
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(channel.fullServerName()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // No permission bits are set for group or others.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(ActivationChannel, NobodyListeningFailsQuickly)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ActivationChannel::sendActivate(5000));
    // With no listener, sendActivate fails at once instead of waiting out its 5000 ms.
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
    // Connecting to the leftover file, which has no listener behind it, fails quickly too.
    EXPECT_FALSE(ActivationChannel::sendActivate(5000));
    EXPECT_LT(timer.elapsed(), 1000);

    const InstanceLock lock;
    ASSERT_TRUE(lock.isLocked());
    ActivationChannel channel;
    // listen succeeds although the crashed instance's socket file was still there.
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

    // A line activates only if it equals 33176 and ends with a newline, and noise on earlier lines
    // does not stop a later match. 4096 bytes with no line end activate nothing. Each case uses a
    // fresh connection and aborts it afterwards.
    const struct
    {
        const char* name;
        QByteArray bytes;
        int activations;
    } cases[] = {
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
        // waitFor returns as soon as expected is reached, and settle then checks that nothing more
        // follows.
        EXPECT_EQ(counter.settle(), expected);
        socket.abort();
    }
}

int OpenDescriptors(qint64 pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // The /proc entries are symbolic links, some of them without a real target, so QDir::System is
    // needed to list them.
    return int(fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

// Processes events until the channel holds want connections or the time is up.
int WaitForConnections(const ActivationChannel& channel, int want, int timeoutMs)
{
    WaitUntil([&] { return channel.connectionCount() == want; }, timeoutMs);
    return channel.connectionCount();
}

TEST(ActivationChannel, ConnectionsHeldOpenAreClosedAfterTheTimeout)
{
    // Long enough for a loaded machine to connect them all before the first is closed.
    constexpr int HoldMs = 3000;
    HelperProcess server({"listen", QString::number(HoldMs)});
    ASSERT_TRUE(server.waitForLine("listening"));
    const qint64 pid = server.processId();
    const int before = OpenDescriptors(pid);

    constexpr int Held = 300;
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < Held; ++i) {
        held.push_back(std::make_unique<QLocalSocket>());
        held.back()->connectToServer(ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398"));
        // The index in the message identifies the connection that failed to complete.
        ASSERT_TRUE(held.back()->waitForConnected(2000)) << i;
    }
    // A connection completes in the listen queue before the server accepts it: the server takes them
    // when it next runs, and holds them side by side.
    int descriptors = before;
    // 50 short of all 300 is allowed, so a few connections still queued do not fail the test.
    WaitUntil([&] { return (descriptors = OpenDescriptors(pid)) >= before + Held - 50; }, 10000);
    EXPECT_GE(descriptors, before + Held - 50) << "accepted while the others connected";

    int open = Held;
    // The clients see their sockets leave ConnectedState only while WaitUntil processes events.
    WaitUntil(
        [&] {
            open = int(std::count_if(held.begin(), held.end(), [](const auto& socket) {
                return socket->state() == QLocalSocket::ConnectedState;
            }));
            return open == 0;
        },
        HoldMs + 10000);
    EXPECT_EQ(open, 0) << "connections the server closed";
    // After the server closes the held connections, its descriptor count returns to within one of
    // the starting count.
    WaitUntil([&] { return (descriptors = OpenDescriptors(pid)) <= before + 1; }, 5000);
    EXPECT_LE(descriptors, before + 1);
    // The server still serves a real second start.
    EXPECT_TRUE(ActivationChannel::sendActivate(1000));
    EXPECT_TRUE(server.waitForLine("activated"));
}

TEST(ActivationChannel, TheServerCountsItsOpenConnections)
{
    ActivationChannel channel;
    // With a 300 ms timeout, an idle connection is counted at first and dropped within two
    // seconds.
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
    // The helper writes random bytes to the channel and prints flooded when it is done.
    HelperProcess flood({"flood", "100"});
    ASSERT_TRUE(flood.waitForLine("flooded", 60000));
    EXPECT_EQ(flood.exitCode(), 0);
    EXPECT_EQ(counter.settle(), 0);
    // Every connection the flood opened is closed within six seconds, and a real request still
    // gets through afterwards.
    EXPECT_EQ(WaitForConnections(channel, 0, 6000), 0);
    EXPECT_TRUE(ActivationChannel::sendActivate(1000));
    EXPECT_EQ(counter.waitFor(1), 1);
}

TEST(ActivationChannel, AFolderAtTheSocketPathFailsWithAReasonOnBothSides)
{
    const QString path = ActivationChannel::serverPath("95AD2878-14B5-43B5-BF14-173B00D2E398");
    ASSERT_TRUE(QDir().mkpath(path));
    ActivationChannel channel;
    // The folder at the socket path makes listen fail with a non-empty errorString.
    EXPECT_FALSE(channel.listen());
    EXPECT_FALSE(channel.errorString().isEmpty());
    QString error;
    EXPECT_FALSE(ActivationChannel::sendActivate(500, QStringLiteral("95AD2878-14B5-43B5-BF14-173B00D2E398"), &error));
    // The sender's error names the path, so the reason can be found from either side.
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // Removing the folder succeeds only while it is still an empty directory, which also clears
    // the way for later tests.
    EXPECT_TRUE(QDir().rmdir(path));
}

// An instance that has stopped accepting: a socket listening at the channel's path whose queue is full.
class StalledInstance
{
public:
    // Binds a non-blocking socket with a backlog of 1 and connects without accepting until a
    // connect fails. On a Unix socket, EAGAIN from a non-blocking connect means the queue is full.
    // If setup fails, or all 64 connects succeed, m_bFull stays false.
    StalledInstance()
    {
        const QByteArray path = QFile::encodeName(ActivationChannel::serverPath(kName));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listenFd, 1) != 0)
            return;
        for (int i = 0; i < 64; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            m_queued.push_back(fd);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                m_bFull = errno == EAGAIN;
                return;
            }
        }
    }
    ~StalledInstance()
    {
        // The destructor accepts what still waits, closes every descriptor, and unlinks the path
        // so the next test can bind there.
        takeQueued();
        for (int fd : m_queued)
            ::close(fd);
        for (int fd : m_taken)
            ::close(fd);
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        ::unlink(QFile::encodeName(ActivationChannel::serverPath(kName)).constData());
    }
    bool isFull() const { return m_bFull; }
    // Accepts what waits in the queue: there is room again. The connections stay open, as a running
    // instance keeps one until it has read it: a sender whose connection was taken can always write.
    void takeQueued()
    {
        // The listening socket is non-blocking, so accept4 returns -1 once the queue is empty and
        // the loop ends.
        for (int fd; (fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }

    // kName is a name apart from the real channel's, so this listener never touches the real
    // socket path.
    static constexpr const char* kName = "stalled-instance";

private:
    int m_listenFd = -1;
    std::vector<int> m_queued;
    std::vector<int> m_taken;
    bool m_bFull = false;
};

qint64 ThreadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so the measurement covers the send
    // alone. For example, 2 s and 345,678,901 ns give 2345 ms.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct SendResult
{
    bool delivered = false;
    qint64 wallMs = 0;
    qint64 cpuMs = 0;
    QString error;
};

// sendActivate on a thread of its own, with the time it took and the processor time it used; roomAfterMs
// after the start the stalled instance takes its queue (and so frees one that would never return).
SendResult SendBesides(StalledInstance& instance, int timeoutMs, int roomAfterMs)
{
    SendResult result;
    std::atomic<bool> done = false;
    // The thread writes result and then sets done. join() finishes before result is returned, so
    // the fields are read only after the thread ends.
    std::thread sender([&] {
        QElapsedTimer wall;
        wall.start();
        const qint64 cpuBefore = ThreadCpuMs();
        result.delivered =
            ActivationChannel::sendActivate(timeoutMs, QLatin1String(StalledInstance::kName), &result.error);
        result.cpuMs = ThreadCpuMs() - cpuBefore;
        result.wallMs = wall.elapsed();
        done = true;
    });
    // Until roomAfterMs has passed, the queue stays full and the sender must wait or give up.
    const QDeadlineTimer room(roomAfterMs);
    while (!done && !room.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // After that, the queue is emptied every 5 ms until the sender returns, so a send waiting for
    // room can finish.
    while (!done) {
        instance.takeQueued();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sender.join();
    return result;
}

TEST(ActivationChannel, AnInstanceThatNoLongerAcceptsFailsAtTheDeadlineWithoutSpinning)
{
    StalledInstance instance;
    ASSERT_TRUE(instance.isFull());
    // The 500 ms timeout ends well before room appears at 3000 ms, so the send must fail at its
    // own deadline.
    const SendResult result = SendBesides(instance, 500, 3000);
    EXPECT_FALSE(result.delivered);
    EXPECT_GE(result.wallMs, 450);
    EXPECT_LT(result.wallMs, 1500) << "the wait ends at its deadline";
    // Using less than a fifth of the wall time in processor time rules out a busy loop. For a 500
    // ms wait that is under 100 ms.
    EXPECT_LT(result.cpuMs, result.wallMs / 5) << "processor time of the wait: " << result.cpuMs << " ms";
    EXPECT_TRUE(result.error.contains(ActivationChannel::serverPath(QLatin1String(StalledInstance::kName))))
        << result.error.toStdString();
}

TEST(ActivationChannel, AFullQueueThatEmptiesInTimeDeliversTheRequest)
{
    StalledInstance instance;
    ASSERT_TRUE(instance.isFull());
    // Room appears at 300 ms, within the 3000 ms timeout, so delivery takes at least about 250 ms
    // and ends once the queue drains.
    const SendResult result = SendBesides(instance, 3000, 300);
    EXPECT_TRUE(result.delivered) << result.error.toStdString();
    EXPECT_GE(result.wallMs, 250);
    EXPECT_LT(result.wallMs, 2000) << "the wait ends when there is room";
    EXPECT_LT(result.cpuMs, result.wallMs / 5) << "processor time of the wait: " << result.cpuMs << " ms";
}

} // namespace
