/*
 * Drives the registration receiver over loopback TCP and checks what it hands on. Receiver fills a
 * RegistrationListenerRecord with a listening socket on a free port and runs
 * RegistrationListenerProc on its own thread. The record's callback appends each reported line to
 * a list guarded by a mutex. Tests send with SendLine and then block in waitFor until enough lines
 * have arrived. Destroying a Receiver interrupts the listening socket and joins the thread, so a
 * test's receiver has stopped before the test returns.
 */
#include "cameras/core/RegistrationReceiver.h"

#include "LoopbackPeers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <set>

namespace {

using namespace testpeers;

// Builds a 60-byte version-2 line. The terminal goes in as the single byte terminal + 32, so
// terminal 1 is "!" and terminal 200 is byte 232. The card is placed as given and needs 8
// characters to keep the later fields in their columns.
QByteArray line(int terminal, const char* card = "0000A1F3")
{
    return QByteArray("Pexu 2 0000060 Tvx1 ") + char(terminal + 32) + " REG1 " + card + ",15.03.24,08:05:09,01,02.";
}

// The receiver on its own thread, listening on a free port of every local address.
class Receiver
{
public:
    // timeout becomes the record's receive limit for each connection. server, when given, is the
    // only peer address the receiver serves.
    explicit Receiver(std::chrono::milliseconds timeout = 300ms, const char* server = nullptr)
    {
        m_record.m_sListen.Create();
        // Port 0 lets the system pick a free port, which is read back two lines down so tests know
        // where to send.
        m_record.m_sListen.Bind(0);
        m_record.m_sListen.Listen(5); // connections queue before the receiver's thread runs
        m_record.m_nPort = m_record.m_sListen.GetSockAddr().nPort;
        m_record.m_receiveTimeout = timeout;
        if (server)
            m_record.m_nServerAddr = address(server);
        // Runs on the receiver's thread. The lock and notify_all are what let waitFor see each new
        // line.
        m_record.m_onRegistration = [this](const ReceivedRegistration& received) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({received.peer, received.line, received.nResult, received.registration});
            m_changed.notify_all();
        };
        // m_thread is the last member, so everything the thread touches is constructed before it
        // starts. m_bEnded turns true only once RegistrationListenerProc returns, and tests use it
        // to show the receiver kept running.
        m_thread = std::thread([this] {
            RegistrationListenerProc(&m_record);
            m_bEnded = true;
        });
    }
    ~Receiver()
    {
        // The interrupt comes before the join, and the join waits for the thread's
        // RegistrationListenerProc to return.
        m_record.m_sListen.Interrupt();
        m_thread.join();
    }

    struct Line
    {
        net::SocketAddress peer;
        QByteArray bytes;
        int nResult;
        C_Registration registration;
    };

    std::uint16_t port() const { return m_record.m_nPort; }
    bool ended() const { return m_bEnded; }

    // Waits until count lines were read; returns them.
    std::vector<Line> waitFor(size_t count, std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock lock(m_mutex);
        // Also returns once limit passes with fewer lines, handing back a copy of what is there,
        // so callers check the size.
        m_changed.wait_for(lock, limit, [&] { return m_lines.size() >= count; });
        return m_lines;
    }

private:
    RegistrationListenerRecord m_record;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Line> m_lines;
    std::atomic<bool> m_bEnded{false};
    std::thread m_thread;
};

TEST(RegistrationReceiver, ReadsOneLinePerConnection)
{
    Receiver receiver;
    SendLine(receiver.port(), line(1));
    // The appended text makes this send longer than 60 bytes, and bytes.size() below shows only 60
    // were read.
    SendLine(receiver.port(), line(2, "ZZZZZZZZ") + "trailing bytes are not read");
    SendLine(receiver.port(), QByteArray("Pexu 3"));
    const auto lines = receiver.waitFor(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].nResult, 0);
    EXPECT_EQ(lines[0].registration.m_nTerminal, 1);
    EXPECT_EQ(lines[0].registration.m_nCard, 41459u);
    EXPECT_EQ(lines[0].peer.toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lines[1].nResult, 0);
    EXPECT_EQ(lines[1].bytes.size(), 60);
    EXPECT_EQ(lines[1].registration.m_strCard, QStringLiteral("ZZZZZZZZ"));
    // Six bytes whose version byte is 3 fail the second check, giving -2.
    EXPECT_EQ(lines[2].nResult, -2);
    EXPECT_EQ(lines[2].bytes, QByteArray("Pexu 3"));
}

TEST(RegistrationReceiver, SilentAndClosingSendersDoNotEndIt)
{
    Receiver receiver(300ms);
    // The silent sender stays connected until the others are served: however late the receiver comes
    // to it, it meets the limit, never the sender's close.
    net::CBlockingSocket silent;
    silent.Create();
    silent.Connect(net::SocketAddress{net::LoopbackAddress(), receiver.port()}, 2s);
    SendLine(receiver.port(), QByteArray()); // connects and closes at once
    SendLine(receiver.port(), line(4));
    // The two lines expected are the empty connection's, with -1, and line(4)'s. The silent
    // connection, still open at this point, is not among them.
    const auto lines = receiver.waitFor(2);
    silent.Close();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].nResult, -1);
    EXPECT_TRUE(lines[0].bytes.isEmpty());
    EXPECT_EQ(lines[1].nResult, 0);
    EXPECT_EQ(lines[1].registration.m_nTerminal, 4);
    EXPECT_FALSE(receiver.ended());
}

TEST(RegistrationReceiver, LineSplitOverSegmentsIsReadWhole)
{
    Receiver receiver(2s);
    // line(5) goes in 4 pieces 100 ms apart and line(6) in 60 pieces 2 ms apart. Both finish well
    // inside the 2 s limit and must arrive as one whole 60-byte line each.
    SendLine(receiver.port(), line(5), 4, 100ms);
    SendLine(receiver.port(), line(6), 60, 2ms);
    const auto lines = receiver.waitFor(2);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.nResult, 0);
        EXPECT_EQ(l.bytes.size(), 60);
    }
    EXPECT_EQ(lines[1].registration.m_nCode2, 2);
}

TEST(RegistrationReceiver, SlowSenderGetsTheDeadline)
{
    // One byte every 100 ms against a 350 ms limit: what came by then is parsed as a short line.
    Receiver receiver(350ms);
    const auto start = std::chrono::steady_clock::now();
    std::thread slow([&] {
        try {
            SendLine(receiver.port(), line(7), 60, 100ms);
        } catch (const net::CBlockingSocketException&) {
            // the receiver closed on it
        }
    });
    // At 100 ms per byte the whole line would take about 6 s, so returning within 2 s shows the
    // receiver stopped at its own limit.
    const auto lines = receiver.waitFor(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    slow.join();
    ASSERT_EQ(lines.size(), 1u);
    // About 350 / 100, so three or four bytes, arrive before the limit, which is too short for any
    // line to parse.
    EXPECT_LT(lines[0].bytes.size(), 10);
    EXPECT_LT(lines[0].nResult, 0);
    // After cutting off the slow sender, the receiver still serves the next one.
    SendLine(receiver.port(), line(8));
    EXPECT_EQ(receiver.waitFor(2).size(), 2u);
}

TEST(RegistrationReceiver, ServesOnlyTheServerWhenOneIsGiven)
{
    Receiver receiver(1s, "127.0.0.1");
    SendLine(receiver.port(), line(9), 1, 0ms, "127.0.0.2");
    SendLine(receiver.port(), line(10), 1, 0ms, "127.0.0.1");
    const auto lines = receiver.waitFor(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].registration.m_nTerminal, 10);

    // Without a server address any peer is served, and its address is reported as it connected.
    Receiver open(1s);
    SendLine(open.port(), line(11), 1, 0ms, "127.0.0.2");
    const auto opened = open.waitFor(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].peer.toString(), QStringLiteral("127.0.0.2"));
}

TEST(RegistrationReceiver, ThousandConnectionsAtOnce)
{
    // Far more than the listen queue holds: the kernel makes the senders retry, the receiver serves
    // them one by one and is still there afterwards, with no descriptor left open.
    const int before = OpenDescriptors();
    {
        Receiver receiver(5s);
        constexpr int nSenders = 1000;
        std::vector<std::thread> senders;
        std::atomic<int> nFailed{0};
        for (int i = 0; i < nSenders; ++i) {
            senders.emplace_back([&, i] {
                try {
                    // The card is i as eight decimal digits, so every sender's line is distinct,
                    // and terminals run from 1 to 200.
                    SendLine(receiver.port(),
                             line(1 + i % 200, QByteArray::number(i).rightJustified(8, '0').constData()));
                } catch (const net::CBlockingSocketException&) {
                    ++nFailed;
                }
            });
        }
        for (std::thread& t : senders)
            t.join();
        const auto lines = receiver.waitFor(nSenders, 10s);
        std::printf("1000 at once: %zu read in time, %d refused\n", lines.size(), nFailed.load());
        EXPECT_GT(lines.size(), 100u);
        std::set<int> cards;
        for (const auto& l : lines) {
            ASSERT_EQ(l.nResult, 0);
            cards.insert(l.registration.m_strCard.toInt());
        }
        // Equal sizes mean no card was reported twice, so no line was repeated or mixed with
        // another sender's.
        EXPECT_EQ(cards.size(), lines.size());
        EXPECT_FALSE(receiver.ended());
    }
    // Compared after the receiver's scope ends, so its listening socket and accepted connections
    // count as well.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(RegistrationReceiver, EndsWhenItCannotListen)
{
    RegistrationListenerRecord record; // no socket created
    const auto start = std::chrono::steady_clock::now();
    RegistrationListenerProc(&record);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // Both values are the record's defaults, left untouched when the procedure ends at once: a 5 s
    // limit and no server address.
    EXPECT_EQ(record.m_receiveTimeout, 5s);
    EXPECT_FALSE(record.m_nServerAddr.has_value());
}

} // namespace
