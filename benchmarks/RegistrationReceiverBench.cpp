// The registration receiver over loopback: registrations sent one after another, each over its own
// connection as the communication server sends them, against a plain accept-read-close loop on the same
// sockets. Counts what arrived; none may be lost. Usage: registration_receiver_bench [count [backlog]]
#include "cameras/core/RegistrationReceiver.h"
#include "platform/net/BlockingSocket.h"

#include <QByteArray>
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace net = platform::net;
using Clock = std::chrono::steady_clock;

namespace {

QByteArray line(int i)
{
    char text[g_nRegistrationBufferSize];
    // The buffer is sized to the registration buffer, and exactly g_nRegistrationLineLength bytes
    // of it are kept, so every line sent has the same length.
    std::snprintf(text, sizeof text, "Pexu 2 0000060 Tvx1 %c REG1 %08X,15.03.24,08:05:09,01,02.", char(33 + i % 90),
                  unsigned(i));
    return QByteArray(text, g_nRegistrationLineLength);
}

net::CBlockingSocket listening(int nBacklog)
{
    net::CBlockingSocket socket;
    socket.Create();
    // Port 0 lets the system choose a free port; callers read it back with GetSockAddr.
    socket.Bind(0, net::LoopbackAddress());
    socket.Listen(nBacklog);
    return socket;
}

// Sends count lines, one connection each, one after another; returns the sends that failed.
int sendAll(std::uint16_t nPort, int count)
{
    int nFailed = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray data = line(i);
        try {
            net::CBlockingSocket client;
            client.Create();
            client.Connect(net::SocketAddress{net::LoopbackAddress(), nPort}, std::chrono::seconds(30));
            client.SendAll(data.constData(), int(data.size()), std::chrono::seconds(5));
        } catch (const net::CBlockingSocketException&) {
            // A failed connect or send is counted once for that line, and the loop goes on to the
            // next line.
            ++nFailed;
        }
    }
    return nFailed;
}

struct Result
{
    double seconds;
    int received;
    int failed;
};

template<typename Serve>
Result measure(int count, net::CBlockingSocket& socket, std::atomic<int>& received, Serve serve)
{
    const std::uint16_t nPort = socket.GetSockAddr().nPort;
    // The server thread starts before the clock, so its start-up is not timed.
    std::thread server(serve);
    const auto start = Clock::now();
    const int nFailed = sendAll(nPort, count);
    // Polls every 200 µs until every successful send has arrived, or 120 s have passed. For
    // example, with count 20000 and 3 failures it waits for 19997.
    while (received.load() < count - nFailed && Clock::now() - start < std::chrono::seconds(120))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Interrupt comes before join because the server thread sits in Accept; joining first would
    // wait on it.
    socket.Interrupt();
    server.join();
    return Result{seconds, received.load(), nFailed};
}

void report(const char* name, int count, const Result& r)
{
    std::printf("%-28s %6d sent, %6d received, %d failed, %.2f s, %8.0f registrations/s\n", name, count, r.received,
                r.failed, r.seconds, r.received / r.seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi turns a non-numeric argument into 0.
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int nBacklog = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("%d registrations, listen queue %d\n", count, nBacklog);

    // Plain loop: accept, one receive, close.
    std::atomic<int> plainReceived{0};
    net::CBlockingSocket plainSocket = listening(nBacklog);
    const Result plain = measure(count, plainSocket, plainReceived, [&] {
        try {
            for (;;) {
                net::CBlockingSocket connection;
                net::SocketAddress peer;
                // The loop ends when Accept returns false or throws.
                if (!plainSocket.Accept(connection, peer))
                    return;
                char buffer[g_nRegistrationBufferSize] = {};
                // One Receive per connection: a connection counts once if any bytes came, even if
                // the line arrived only in part.
                if (connection.Receive(buffer, g_nRegistrationLineLength, std::chrono::seconds(5)) > 0)
                    ++plainReceived;
            }
        } catch (const net::CBlockingSocketException&) {
        }
    });
    report("plain accept-read-close", count, plain);

    // The receiver, serving only the loopback address, every line parsed.
    std::atomic<int> received{0};
    std::atomic<int> parsed{0};
    RegistrationListenerRecord record;
    record.m_sListen = listening(nBacklog);
    record.m_nPort = record.m_sListen.GetSockAddr().nPort;
    record.m_nServerAddr = net::LoopbackAddress();
    record.m_nBacklog = nBacklog;
    // Every registration the receiver reports is counted; it is counted as parsed only when
    // nResult is 0.
    record.m_onRegistration = [&](const ReceivedRegistration& r) {
        if (r.nResult == 0)
            ++parsed;
        ++received;
    };
    const Result receiver = measure(count, record.m_sListen, received, [&] { RegistrationListenerProc(&record); });
    report("RegistrationListenerProc", count, receiver);
    std::printf("parsed %d of %d; receiver at %.0f%% of the plain loop\n", parsed.load(), count,
                100.0 * (receiver.received / receiver.seconds) / (plain.received / plain.seconds));
    // The exit code is 0 only when the receiver got and parsed every line; the plain loop's count
    // does not affect it.
    return receiver.received == count && parsed.load() == count ? 0 : 1;
}
