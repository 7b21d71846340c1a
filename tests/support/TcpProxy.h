// A loopback TCP proxy in front of a server, for tests of a peer that stops answering or goes away.
#pragma once

#include <atomic>
#include <mutex>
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
    // Closes every connection made so far, as a server that restarted.
    void dropConnections();

private:
    struct Pair
    {
        int client;
        int server;
        bool frozen;
    };
    void run();

    int m_listener = -1;
    int m_port = 0;
    int m_target = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<Pair> m_pairs;
    bool m_freezeRequested = false;
    bool m_dropRequested = false;
    std::thread m_thread;
};

} // namespace testsupport
