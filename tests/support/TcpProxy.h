// A loopback TCP proxy in front of a PostgreSQL server, for tests of a peer or a network that stops
// answering, goes away, comes back or carries little. It reads the server's messages as they pass, so it
// can stop a connection at chosen moments of the protocol (after the login, after an error).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class TcpProxy
{
public:
    // Listens on a free loopback port and forwards each connection to 127.0.0.1:targetPort.
    explicit TcpProxy(int targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    int port() const { return m_port; }
    // While frozen, the connections made so far carry nothing either way; new ones are still served,
    // as a server whose listener answers while a session hangs.
    void freeze();
    void thaw();
    // Closes every connection made so far, as a server that restarted; returns once they are closed.
    void dropConnections();

    // While set, a connection whose login ends (the server's first "ready for query") freezes right
    // after it: a pooler that accepted the login and waits for a server, a network that fails then.
    void setStallAfterLogin(bool stall);
    // While set, a connection freezes once the server's answer to a failed statement (the error and the
    // "ready for query" after it) has passed.
    void setFreezeAfterError(bool freeze);
    // The server's data reaches the client at most this many bytes a second; 0, as fast as it comes.
    void setServerBytesPerSecond(std::int64_t rate);
    // A dead network: the connections made so far carry nothing more, and new ones are taken but never
    // answered. revive() serves new connections again; the dead ones stay dead.
    void die();
    void revive();

    // Bytes the server has sent through the proxy, in all.
    std::int64_t serverBytes() const { return m_serverBytes; }

private:
    struct Pair;
    void run();
    void acceptOne();
    bool serve(Pair& pair, short clientEvents, short serverEvents, std::chrono::steady_clock::time_point now);
    std::size_t parse(Pair& pair);
    void wake();

    int m_listener = -1;
    int m_port = 0;
    int m_target = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_serverBytes{0};
    std::mutex m_lock;
    std::vector<Pair*> m_pairs;    // under m_lock
    std::vector<int> m_unanswered; // taken while dead
    bool m_freezeRequested = false;
    bool m_dropRequested = false;
    bool m_stallAfterLogin = false;
    bool m_freezeAfterError = false;
    bool m_dead = false;
    std::int64_t m_rate = 0;
    std::thread m_thread;
};

} // namespace testsupport
