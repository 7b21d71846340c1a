/*
 * Exercises C_CommRequest against a loopback StandInServer that records each message and answers
 * in a chosen way. Message builds fixed-width text. Start and Stop each open a fresh connection
 * for one message, and m_bStarted records whether a stop is still owed. A Start while started
 * first sends the stop for the values it holds; if that stop is refused, the earlier values and
 * the started flag stay as they were. m_connectTimeout and m_replyTimeout bound each exchange.
 */
#include "cameras/core/CommRequest.h"

#include "LoopbackPeers.h"

#include <gtest/gtest.h>

namespace {

using namespace testpeers;
using Answer = StandInServer::Answer;

// Short limits, for the tests that wait for them. An exchange that is to succeed keeps the default limits,
// so that a stand-in server slow to be scheduled is still waited for.
C_CommRequest quickRequest()
{
    C_CommRequest request;
    request.m_connectTimeout = 500ms;
    request.m_replyTimeout = 300ms;
    return request;
}

TEST(CommRequest, MessagesAreFixedColumnsOfBytes)
{
    // Worked: terminal 1 becomes '!' (0x21, terminal plus 32) and local port 4000 is padded to
    // "04000". With the 15-character address that makes 49 bytes; the 9-character address with
    // "00007" makes 43.
    const QByteArray start = C_CommRequest::Message("rSTR", 1, QStringLiteral("192.168.100.200"), 4000);
    EXPECT_EQ(start, QByteArray("Pexu 2 0000022 Quor ! rSTR 192.168.100.200,04000."));
    EXPECT_EQ(start.size(), 49);
    const QByteArray stop = C_CommRequest::Message("rSTO", 16, QStringLiteral("10.0.0.15"), 7);
    EXPECT_EQ(stop, QByteArray("Pexu 2 0000022 Quor 0 rSTO 10.0.0.15,00007."));
    EXPECT_EQ(stop.size(), 43);

    struct Case
    {
        int terminal;
        unsigned char byte;
    };
    // The byte at offset 20 is the terminal plus 32: 0 gives ' ', 95 gives 127, 96 gives 128 and
    // 223 gives 255, the top of one byte.
    for (const Case c : {Case{0, ' '}, Case{95, 127}, Case{96, 128}, Case{200, 232}, Case{223, 255}}) {
        SCOPED_TRACE(c.terminal);
        const QByteArray message = C_CommRequest::Message("rSTR", c.terminal, QStringLiteral("a"), 65535);
        ASSERT_EQ(message.size(), 35); // one byte per terminal, never two
        EXPECT_EQ(static_cast<unsigned char>(message[20]), c.byte);
        EXPECT_TRUE(message.endsWith(",65535."));
    }
}

TEST(CommRequest, StartAndStopExchangeOverFreshConnections)
{
    StandInServer server;
    C_CommRequest request;
    // Never started, Stop owes nothing and returns true without connecting.
    EXPECT_TRUE(request.Stop()); // never started: nothing sent
    EXPECT_EQ(server.connections(), 0);

    ASSERT_TRUE(request.Start(1, QStringLiteral("192.168.100.200"), 4000, QStringLiteral("127.0.0.1"), server.port()));
    EXPECT_TRUE(request.m_bStarted);
    // The socket is closed again once the exchange ends.
    EXPECT_FALSE(request.m_hSocket.IsOpen());
    ASSERT_TRUE(request.Stop());
    EXPECT_FALSE(request.m_bStarted);
    EXPECT_TRUE(request.Stop());

    // A second start while started stops the first with its own values.
    ASSERT_TRUE(request.Start(200, QStringLiteral("10.0.0.15"), 7, QStringLiteral("localhost"), server.port()));
    ASSERT_TRUE(request.Start(2, QStringLiteral("10.0.0.16"), 8, QStringLiteral("127.0.0.1"), server.port()));
    server.stop();
    const std::vector<QByteArray> requests = server.requests();
    // Five messages in order: start and stop for terminal 1, start for 200, the stop for 200 sent
    // by the second Start, then its start for 2. Terminals 200 and 2 appear as 0xE8 and '"'.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0], QByteArray("Pexu 2 0000022 Quor ! rSTR 192.168.100.200,04000."));
    EXPECT_EQ(requests[1], QByteArray("Pexu 2 0000022 Quor ! rSTO 192.168.100.200,04000."));
    EXPECT_EQ(requests[2], QByteArray("Pexu 2 0000022 Quor \xE8 rSTR 10.0.0.15,00007."));
    EXPECT_EQ(requests[3], QByteArray("Pexu 2 0000022 Quor \xE8 rSTO 10.0.0.15,00007."));
    EXPECT_EQ(requests[4], QByteArray("Pexu 2 0000022 Quor \" rSTR 10.0.0.16,00008."));
    EXPECT_EQ(server.connections(), 5);
}

TEST(CommRequest, AnyAnswerCounts)
{
    // A close without a reply and the Reply600 answer both count as success.
    for (const Answer answer : {Answer::CloseWithoutReply, Answer::Reply600}) {
        SCOPED_TRACE(int(answer));
        StandInServer server(answer);
        C_CommRequest request;
        EXPECT_TRUE(request.Start(3, QStringLiteral("127.0.0.1"), 4000, QStringLiteral("127.0.0.1"), server.port()));
        EXPECT_TRUE(request.m_bStarted);
    }
}

TEST(CommRequest, ServerThatNeverAnswersFailsAtTheLimit)
{
    StandInServer server(Answer::Never);
    C_CommRequest request = quickRequest();
    const auto start = std::chrono::steady_clock::now();
    // With the quick limits, the failing Start must return well under 3 s and leave neither a
    // started state nor an open socket.
    EXPECT_FALSE(request.Start(1, QStringLiteral("127.0.0.1"), 4000, QStringLiteral("127.0.0.1"), server.port()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_FALSE(request.m_bStarted);
    EXPECT_FALSE(request.m_hSocket.IsOpen());

    const C_CommRequest defaults;
    EXPECT_EQ(defaults.m_connectTimeout, 10s);
    EXPECT_EQ(defaults.m_replyTimeout, 10s);
}

TEST(CommRequest, ConnectToAFullQueueFailsAtTheLimit)
{
    // A listener that accepts nothing: once its queue is full, connects are not answered.
    net::CBlockingSocket listener;
    // Backlog 0. Clients connect until one times out at 200 ms or five are queued, and are kept in
    // queued so the queue stays full.
    listener.Create();
    listener.Bind(0, net::LoopbackAddress());
    listener.Listen(0);
    const std::uint16_t nPort = listener.GetSockAddr().nPort;
    std::vector<net::CBlockingSocket> queued;
    for (int i = 0; i < 5; ++i) {
        net::CBlockingSocket client;
        client.Create();
        try {
            client.Connect(net::SocketAddress{net::LoopbackAddress(), nPort}, 200ms);
        } catch (const net::CBlockingSocketException&) {
            break;
        }
        queued.push_back(std::move(client));
    }
    C_CommRequest request = quickRequest();
    const auto start = std::chrono::steady_clock::now();
    // The unanswered connect must fail at the 500 ms connect limit, well under 3 s.
    EXPECT_FALSE(request.Start(1, QStringLiteral("a"), 1, QStringLiteral("127.0.0.1"), nPort));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(CommRequest, DottedAddressWithoutANameServesAsItIs)
{
    // 127.0.0.2 has no name here; the request goes to the address all the same.
    StandInServer server(Answer::Reply, "127.0.0.2");
    C_CommRequest request;
    // The dotted text is used directly as m_nAddr and, with the port, as m_addr, and the one
    // request arrives.
    EXPECT_TRUE(request.Start(1, QStringLiteral("127.0.0.1"), 4000, QStringLiteral("127.0.0.2"), server.port()));
    EXPECT_EQ(request.m_nAddr, address("127.0.0.2"));
    EXPECT_EQ(request.m_addr, (net::SocketAddress{address("127.0.0.2"), std::uint16_t(server.port())}));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(CommRequest, FailuresLeaveTheStateAsThePartSays)
{
    StandInServer server;
    C_CommRequest request;

    // An unresolvable host fails before any connection. The new host text is stored, but
    // m_bStarted stays false, so Stop has nothing to send.
    EXPECT_FALSE(request.Start(1, QStringLiteral("127.0.0.1"), 4000, QStringLiteral("nosuch.invalid"), server.port()));
    EXPECT_FALSE(request.m_bStarted);
    EXPECT_EQ(request.m_strHost, QStringLiteral("nosuch.invalid")); // the arguments stay
    EXPECT_TRUE(request.Stop());
    EXPECT_EQ(server.connections(), 0);

    ASSERT_TRUE(request.Start(5, QStringLiteral("10.0.0.1"), 4000, QStringLiteral("127.0.0.1"), server.port()));
    const int nPort = server.port();
    server.stop(); // now unreachable: the stop is refused
    // With the server gone, the stop for terminal 5 cannot be sent, so Start fails. Terminal 5,
    // its address and the started flag remain, and a plain Stop fails the same way.
    EXPECT_FALSE(request.Start(6, QStringLiteral("10.0.0.2"), 4001, QStringLiteral("127.0.0.1"), nPort));
    EXPECT_TRUE(request.m_bStarted);
    EXPECT_EQ(request.m_nTerminal, 5);
    EXPECT_EQ(request.m_strAddress, QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(request.Stop());
    EXPECT_TRUE(request.m_bStarted);
}

TEST(CommRequest, OutOfRangeValuesAreRefusedWithoutAConnection)
{
    StandInServer server;
    struct Case
    {
        int terminal;
        int localPort;
        int port;
    };
    // Terminal 224 or -1, a port of 65536 or more, or a negative port is refused by both Start and
    // Resume before connecting. The single connection counted at the end comes from the edge case
    // alone.
    for (const Case c : {Case{224, 1, server.port()}, Case{-1, 1, server.port()}, Case{1, 65536, server.port()},
                         Case{1, -1, server.port()}, Case{1, 1, 65536 + server.port()}, Case{1, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.terminal << ' ' << c.localPort << ' ' << c.port);
        C_CommRequest request = quickRequest();
        EXPECT_FALSE(request.Start(c.terminal, QStringLiteral("a"), c.localPort, QStringLiteral("127.0.0.1"), c.port));
        EXPECT_FALSE(request.Resume(c.terminal, QStringLiteral("a"), c.localPort, QStringLiteral("127.0.0.1"), c.port));
        EXPECT_FALSE(request.m_bStarted);
    }
    C_CommRequest edge;
    // The highest accepted values, terminal 223 and local port 65535, still succeed.
    EXPECT_TRUE(edge.Start(223, QStringLiteral("a"), 65535, QStringLiteral("127.0.0.1"), server.port()));
    server.stop();
    EXPECT_EQ(server.connections(), 1);
}

TEST(CommRequest, NoSocketOutlivesAnExchange)
{
    // Counted outside the block so the server's own sockets are closed before the second count.
    const int before = OpenDescriptors();
    {
        StandInServer server;
        // Each round makes a good exchange, then Starts towards port 1 and towards an unresolvable
        // host. The descriptor count afterwards must equal the count before.
        for (int i = 0; i < 20; ++i) {
            C_CommRequest request;
            EXPECT_TRUE(request.Start(1, QStringLiteral("a"), 1, QStringLiteral("127.0.0.1"), server.port()));
            EXPECT_FALSE(request.Start(1, QStringLiteral("a"), 1, QStringLiteral("127.0.0.1"), 1));
            EXPECT_FALSE(request.Start(1, QStringLiteral("a"), 1, QStringLiteral("nosuch.invalid"), 1));
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
