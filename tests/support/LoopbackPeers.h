// Loopback stand-ins for the communication server and for registration senders, for the tests.
#pragma once

#include "platform/net/BlockingSocket.h"

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace testpeers {

namespace net = platform::net;
using namespace std::chrono_literals;

// Counts the entries of /proc/self/fd; comparing two counts shows descriptors left open in
// between.
inline int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// The parse result is dereferenced unchecked, so dotted must be a valid dotted address.
inline std::uint32_t address(const char* dotted)
{
    return *net::ParseDottedAddress(QString::fromLatin1(dotted));
}

// A communication server on a free port of the given loopback address: reads each request and answers as
// told. The requests it read are kept in arrival order.
class StandInServer
{
public:
    // Reply sends a fixed 34-byte answer, Reply600 sends 600 bytes of 'r', CloseWithoutReply
    // closes after reading, Never keeps reading until the peer stops sending.
    enum class Answer { Reply, CloseWithoutReply, Reply600, Never };

    // Port 0 lets the system choose a free port; it is read back before the thread starts, so
    // port() is valid as soon as construction returns.
    explicit StandInServer(Answer answer = Answer::Reply, const char* listenAddress = "127.0.0.1") : m_answer(answer)
    {
        m_listen.Create();
        m_listen.Bind(0, address(listenAddress));
        m_listen.Listen(5);
        m_nPort = m_listen.GetSockAddr().nPort;
        m_thread = std::thread([this] { run(); });
    }
    ~StandInServer() { stop(); }

    // The thread is joined before the listener is closed, so run() never uses a closed socket; a
    // second call returns at once because the thread is no longer joinable.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_listen.Interrupt();
        m_thread.join();
        m_listen.Close();
    }

    int port() const { return m_nPort; }

    // Returns a copy taken under the lock, so a test may read it while the server thread still
    // appends.
    std::vector<QByteArray> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    int connections() const
    {
        std::lock_guard lock(m_mutex);
        return m_nConnections;
    }

private:
    // Connections are served one after another on this thread: a second client waits in the
    // backlog of 5 until serve() returns.
    void run()
    {
        for (;;) {
            net::CBlockingSocket connection;
            net::SocketAddress peer;
            try {
                if (!m_listen.Accept(connection, peer))
                    return;
            } catch (const net::CBlockingSocketException&) {
                return;
            }
            {
                std::lock_guard lock(m_mutex);
                ++m_nConnections;
            }
            serve(connection);
        }
    }

    void serve(net::CBlockingSocket& connection)
    {
        // A request is complete when it ends in a comma, five digits and a period, such as
        // "...,12345.".
        static const QRegularExpression end(QStringLiteral(",\\d{5}\\.$"));
        QByteArray request;
        try {
            char buffer[256];
            while (!end.match(QString::fromLatin1(request)).hasMatch()) {
                // A peer that closes early (0 bytes) still has its partial request recorded; an
                // exception skips both the recording and the answer.
                const int n = connection.Receive(buffer, sizeof buffer, 2s);
                if (n == 0)
                    break;
                request.append(buffer, n);
            }
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            switch (m_answer) {
            case Answer::Reply:
                connection.SendAll("Pexu 1 0000022 Tvx1 ! rSTR 0000 OK", 34, 1s);
                break;
            case Answer::Reply600: {
                const QByteArray reply(600, 'r');
                connection.SendAll(reply.constData(), int(reply.size()), 1s);
                break;
            }
            case Answer::CloseWithoutReply:
                break;
            case Answer::Never:
                // Holds the connection until the client gives up.
                while (connection.Receive(buffer, sizeof buffer, 30s) > 0) {}
                break;
            }
        } catch (const net::CBlockingSocketException&) {
        }
        // Reached on every path, including after an exception.
        connection.Close();
    }

    Answer m_answer;
    net::CBlockingSocket m_listen;
    std::uint16_t m_nPort = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
    int m_nConnections = 0;
};

// Sends data to port on 127.0.0.1 from the given local address, in parts with a pause between them,
// then closes.
inline void SendLine(std::uint16_t nPort, const QByteArray& data, int nParts = 1, std::chrono::milliseconds pause = 0ms,
                     const char* fromAddress = "127.0.0.1")
{
    net::CBlockingSocket client;
    client.Create();
    client.Bind(0, address(fromAddress));
    client.Connect(net::SocketAddress{net::LoopbackAddress(), nPort}, 30s);
    // The part size is rounded up: 10 bytes in 3 parts gives 4, so the parts are 4, 4 and 2;
    // nParts of 0 or less sends everything at once.
    const int nPart = nParts > 0 ? int((data.size() + nParts - 1) / nParts) : int(data.size());
    for (int sent = 0; sent < data.size(); sent += nPart) {
        // The pause comes only between parts, never before the first.
        if (sent > 0)
            std::this_thread::sleep_for(pause);
        client.SendAll(data.constData() + sent, std::min(nPart, int(data.size()) - sent), 5s);
    }
}

} // namespace testpeers
