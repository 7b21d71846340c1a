/*
 * Exercises CBlockingSocket over loopback TCP, plus the address parsing and host lookup helpers.
 * Listener binds to a free port and connectTo opens a client to it. failureText turns a thrown
 * CBlockingSocketException into its message text, so tests can compare failure texts. The tests
 * cover data transfer, single and full receives with their timeouts, interrupting accept, connect
 * timeouts, and descriptor counts after moves and destruction.
 */
#include "platform/net/BlockingSocket.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <cstring>
#include <thread>

namespace net = platform::net;
using namespace std::chrono_literals;

namespace {

// Counts the process's open descriptors by listing /proc/self/fd; only the difference between two
// counts is used.
int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// A listening socket on a free loopback port.
struct Listener
{
    // Port 0 lets the system pick a free port, and GetSockAddr reads back the address actually
    // bound.
    explicit Listener(int nBacklog = 5)
    {
        socket.Create();
        socket.Bind(0, net::LoopbackAddress());
        socket.Listen(nBacklog);
        address = socket.GetSockAddr();
    }
    net::CBlockingSocket socket;
    net::SocketAddress address;
};

net::CBlockingSocket connectTo(const net::SocketAddress& address)
{
    net::CBlockingSocket client;
    client.Create();
    client.Connect(address, 2s);
    return client;
}

// Returns an empty string when the operation throws nothing; exceptions of other types pass
// through.
template<typename F> QString failureText(F&& operation)
{
    try {
        operation();
    } catch (const net::CBlockingSocketException& e) {
        return e.ErrorMessage();
    }
    return {};
}

TEST(BlockingSocket, ConnectSendAcceptReceive)
{
    Listener listener;
    net::CBlockingSocket client = connectTo(listener.address);
    const QByteArray data(100000, 'x'); // more than one segment
    // Sending runs on its own thread because a 100000-byte SendAll can block until this thread
    // reads.
    std::thread sender([&] {
        client.SendAll(data.constData(), int(data.size()), 5s);
        client.Close();
    });

    net::CBlockingSocket connection;
    net::SocketAddress peer;
    ASSERT_TRUE(listener.socket.Accept(connection, peer));
    EXPECT_EQ(peer.nAddr, net::LoopbackAddress());
    EXPECT_EQ(peer.toString(), QStringLiteral("127.0.0.1"));
    // The buffer is 10 bytes larger than the data, so ReceiveFull can only end early at the peer's
    // close.
    QByteArray received(data.size() + 10, '\0');
    const int n = connection.ReceiveFull(received.data(), int(received.size()), 5s);
    sender.join();
    EXPECT_EQ(n, data.size()); // ends at the peer's close
    EXPECT_EQ(received.left(n), data);
}

TEST(BlockingSocket, ReceiveWaitsOnceAndTimesOut)
{
    Listener listener;
    net::CBlockingSocket client = connectTo(listener.address);
    net::CBlockingSocket connection;
    net::SocketAddress peer;
    ASSERT_TRUE(listener.socket.Accept(connection, peer));

    char buffer[64];
    const auto start = std::chrono::steady_clock::now();
    // Nothing is sent, so each call waits its full 200 ms and throws. Two waits take at least 400
    // ms, and the 2 s bound shows neither retries.
    EXPECT_EQ(failureText([&] { connection.Receive(buffer, 60, 200ms); }), QStringLiteral("Receive timeout"));
    EXPECT_EQ(failureText([&] { connection.ReceiveFull(buffer, 60, 200ms); }), QStringLiteral("Receive timeout"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, 400ms);
    EXPECT_LT(elapsed, 2s);

    // One receive takes what is there; the full receive waits for the rest.
    client.SendAll("abc", 3, 1s);
    // Gives all three bytes time to arrive, so the single Receive returns 3 rather than waiting to
    // fill 60.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(connection.Receive(buffer, 60, 1s), 3);
    // The parts are 4 + 3 + 4 = 11 bytes, sent 60 ms apart, so ReceiveFull must gather them over
    // several reads.
    std::thread slow([&] {
        for (const char* part : {"Pexu", " 2 ", "rest"}) {
            client.SendAll(part, int(std::strlen(part)), 1s);
            std::this_thread::sleep_for(60ms);
        }
    });
    EXPECT_EQ(connection.ReceiveFull(buffer, 11, 2s), 11);
    EXPECT_EQ(QByteArray(buffer, 11), QByteArray("Pexu 2 rest"));
    slow.join();

    // At the deadline a full receive returns what arrived.
    client.SendAll("xy", 2, 1s);
    // Only 2 of 60 bytes come, so at 200 ms ReceiveFull returns 2. It throws only when nothing
    // arrived, as above.
    EXPECT_EQ(connection.ReceiveFull(buffer, 60, 200ms), 2);
    client.Close();
    // After the peer closes, a receive returns 0 instead of throwing.
    EXPECT_EQ(connection.Receive(buffer, 60, 1s), 0);
}

TEST(BlockingSocket, FailuresThrowTheirTexts)
{
    net::CBlockingSocket notCreated;
    // Each failure's message names the operation that failed.
    EXPECT_EQ(failureText([&] { notCreated.Listen(5); }), QStringLiteral("Listen"));

    net::CBlockingSocket notListening;
    notListening.Create();
    net::CBlockingSocket connection;
    net::SocketAddress peer;
    EXPECT_EQ(failureText([&] { notListening.Accept(connection, peer); }), QStringLiteral("Accept"));

    Listener listener;
    net::CBlockingSocket client = connectTo(listener.address);
    ASSERT_TRUE(listener.socket.Accept(connection, peer));
    char buffer[8];
    EXPECT_EQ(failureText([&] { notCreated.Receive(buffer, 8, 100ms); }), QStringLiteral("Receive"));
    EXPECT_EQ(failureText([&] { notCreated.SendAll(buffer, 8, 100ms); }), QStringLiteral("Send"));

    // A port that nobody listens on.
    const net::SocketAddress closed = listener.address;
    listener.socket.Close();
    net::CBlockingSocket refused;
    refused.Create();
    EXPECT_EQ(failureText([&] { refused.Connect(closed, 1s); }), QStringLiteral("Connect"));

    try {
        notCreated.Listen(5);
    } catch (const net::CBlockingSocketException& e) {
        QChar text[4];
        // A 4-character buffer holds 3 characters and the terminator, so "Listen" comes back as
        // "Lis" and the call still reports true.
        EXPECT_TRUE(e.GetErrorMessage(text, 4));
        EXPECT_EQ(QString(text), QStringLiteral("Lis"));
        EXPECT_NE(e.GetErrorNumber(), 0);
        EXPECT_TRUE(e.Describe().startsWith(QStringLiteral("Listen: ")));
    }
}

TEST(BlockingSocket, InterruptEndsAWaitingAccept)
{
    Listener listener;
    // Starts true, so a false result can only come from Accept itself.
    bool bAccepted = true;
    std::thread waiter([&] {
        net::CBlockingSocket connection;
        net::SocketAddress peer;
        bAccepted = listener.socket.Accept(connection, peer);
    });
    // Gives the waiter time to block inside Accept before the interrupt arrives.
    std::this_thread::sleep_for(100ms);
    listener.socket.Interrupt();
    waiter.join();
    EXPECT_FALSE(bAccepted);
    net::CBlockingSocket connection;
    net::SocketAddress peer;
    // The interrupt persists: a later Accept also returns false.
    EXPECT_FALSE(listener.socket.Accept(connection, peer));
}

TEST(BlockingSocket, ConnectToAServerThatNeverAcceptsTimesOut)
{
    // A listener whose queue is full answers no further connection.
    Listener listener(0);
    std::vector<net::CBlockingSocket> queued;
    QString failure;
    const auto start = std::chrono::steady_clock::now();
    // The kernel may still queue a few connections, so up to 20 attempts are made, stopping at the
    // first failure.
    for (int i = 0; i < 20 && failure.isEmpty(); ++i) {
        net::CBlockingSocket client;
        client.Create();
        failure = failureText([&] { client.Connect(listener.address, 300ms); });
        // Clients are kept open so their queued connections keep the backlog full.
        queued.push_back(std::move(client));
    }
    EXPECT_EQ(failure, QStringLiteral("Connect timeout"));
    // At most 20 × 300 ms = 6 s of timeouts, so 10 s bounds the loop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(BlockingSocket, MovedAndDestroyedSocketsLeakNoDescriptor)
{
    const int before = OpenDescriptors();
    {
        Listener listener;
        for (int i = 0; i < 50; ++i) {
            net::CBlockingSocket client = connectTo(listener.address);
            net::CBlockingSocket connection;
            net::SocketAddress peer;
            ASSERT_TRUE(listener.socket.Accept(connection, peer));
            net::CBlockingSocket moved = std::move(connection);
            EXPECT_FALSE(connection.IsOpen());
            EXPECT_TRUE(moved.IsOpen());
            // Assigning over a client with an open descriptor must close it; otherwise 50
            // descriptors would remain open.
            client = std::move(moved); // the old client closes
        }
        net::CBlockingSocket failed;
        failed.Create();
        // A failed connect must release its descriptor as well.
        failureText([&] { failed.Connect(net::SocketAddress{net::LoopbackAddress(), 1}, 1s); });
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(HostLookup, DottedAddresses)
{
    struct Case
    {
        const char* text;
        const char* address;
    };
    // Only dotted text is parsed, with no name lookup. "127.1" takes 127 as the first byte and 1
    // as the last part, filling the remaining 24 bits, which gives 127.0.0.1. Trailing text and
    // parts above 255 are rejected.
    for (const Case c : {Case{"127.0.0.1", "127.0.0.1"}, Case{"10.1.2.3", "10.1.2.3"}, Case{"127.1", "127.0.0.1"},
                         Case{"255.255.255.255", "255.255.255.255"}, Case{"localhost", nullptr}, Case{"", nullptr},
                         Case{"1.2.3.4 x", nullptr}, Case{"1.2.3.256", nullptr}, Case{"host.example", nullptr}}) {
        SCOPED_TRACE(c.text);
        const auto nAddr = net::ParseDottedAddress(QString::fromLatin1(c.text));
        ASSERT_EQ(nAddr.has_value(), c.address != nullptr);
        if (nAddr) {
            EXPECT_EQ(net::FormatAddress(*nAddr), QString::fromLatin1(c.address));
        }
    }
}

TEST(HostLookup, ByNameAndByAddress)
{
    const auto local = net::LookupHostByName(QStringLiteral("localhost"));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->addresses.front(), net::LoopbackAddress());

    // Names under ".invalid" never resolve, and an empty name resolves to nothing either.
    for (const char* name : {"nosuch.invalid", "no-such-host-quorvanel", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(net::LookupHostByName(QString::fromLatin1(name)).has_value());
    }

    // The reverse lookup of loopback must give a name and list loopback as its first address.
    const auto reverse = net::LookupHostByAddress(net::LoopbackAddress());
    ASSERT_TRUE(reverse.has_value());
    EXPECT_FALSE(reverse->strName.isEmpty());
    EXPECT_EQ(reverse->addresses.front(), net::LoopbackAddress());
}

} // namespace
