#include "TcpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>

namespace testsupport {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

TcpProxy::TcpProxy(int targetPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::pipe2(m_wake, O_CLOEXEC);
    m_target = targetPort;
    m_thread = std::thread([this] { run(); });
}

TcpProxy::~TcpProxy()
{
    m_stop = true;
    ::write(m_wake[1], "x", 1);
    m_thread.join();
    for (const Pair& pair : m_pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void TcpProxy::freeze()
{
    {
        const std::lock_guard guard(m_lock);
        m_freezeRequested = true;
    }
    ::write(m_wake[1], "x", 1);
}

void TcpProxy::thaw()
{
    {
        const std::lock_guard guard(m_lock);
        m_freezeRequested = false;
        for (Pair& pair : m_pairs)
            pair.frozen = false;
    }
    ::write(m_wake[1], "x", 1);
}

void TcpProxy::dropConnections()
{
    {
        const std::lock_guard guard(m_lock);
        m_dropRequested = true;
    }
    ::write(m_wake[1], "x", 1);
    // Done when the proxy's thread has closed them.
    for (int i = 0; i < 500; ++i) {
        {
            const std::lock_guard guard(m_lock);
            if (!m_dropRequested)
                return;
        }
        ::usleep(2000);
    }
}

void TcpProxy::run()
{
    char buffer[65536];
    while (!m_stop) {
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        {
            const std::lock_guard guard(m_lock);
            if (m_dropRequested) {
                for (const Pair& pair : m_pairs) {
                    ::close(pair.client);
                    ::close(pair.server);
                }
                m_pairs.clear();
                m_dropRequested = false;
            }
            if (m_freezeRequested) {
                for (Pair& pair : m_pairs)
                    pair.frozen = true;
            }
            for (const Pair& pair : m_pairs) {
                const short events = pair.frozen ? 0 : POLLIN;
                fds.push_back({pair.client, events, 0});
                fds.push_back({pair.server, events, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            ::read(m_wake[0], buffer, sizeof buffer);
        const std::lock_guard guard(m_lock);
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address = loopback(m_target);
            if (client >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                m_pairs.push_back({client, server, false});
            } else {
                ::close(client);
                ::close(server);
            }
        }
        // Pairs are in fds from index 2 on, two descriptors each, in the order of m_pairs.
        std::vector<std::size_t> ended;
        for (std::size_t i = 2; i + 1 < fds.size() && (i - 2) / 2 < m_pairs.size(); i += 2) {
            const Pair& pair = m_pairs[(i - 2) / 2];
            if (pair.frozen || pair.client != fds[i].fd)
                continue;
            for (int side = 0; side < 2; ++side) {
                if (!(fds[i + side].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const int from = side == 0 ? pair.client : pair.server;
                const int to = side == 0 ? pair.server : pair.client;
                const ssize_t n = ::read(from, buffer, sizeof buffer);
                if (n <= 0 || ::send(to, buffer, std::size_t(n), MSG_NOSIGNAL) != n) {
                    ended.push_back((i - 2) / 2);
                    break;
                }
            }
        }
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            ::close(m_pairs[*it].client);
            ::close(m_pairs[*it].server);
            m_pairs.erase(m_pairs.begin() + std::ptrdiff_t(*it));
        }
    }
}

} // namespace testsupport
