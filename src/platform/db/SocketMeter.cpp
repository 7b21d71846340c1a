/*
 * Finds and measures the TCP socket that a driver has opened, on Linux. OpenSocketDescriptors
 * lists the process's socket descriptors from /proc/self/fd in ascending order. A caller takes
 * this list before the driver connects and passes it to NewTcpSocket, which looks for exactly one
 * new connected stream socket. TcpBytesReceived then reads that socket's received byte count.
 */
#include "platform/db/SocketMeter.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::db {

std::vector<int> OpenSocketDescriptors()
{
    std::vector<int> sockets;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return sockets;
    // The directory stream's own descriptor appears in the listing and is skipped.
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Entries such as . and .. are not whole numbers and are skipped.
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        // The link's text, not the descriptor itself: another thread may be opening or closing it.
        char target[64] = {};
        const ssize_t length = ::readlinkat(own, entry->d_name, target, sizeof target - 1);
        // A socket's link reads socket:[inode]. The zero-filled buffer, read one byte short, keeps
        // the text terminated.
        if (length > 7 && std::strncmp(target, "socket:", 7) == 0)
            sockets.push_back(int(fd));
    }
    ::closedir(folder);
    // Sorted so that NewTcpSocket can binary_search it.
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

int NewTcpSocket(const std::vector<int>& before, int peerPort)
{
    int found = -1;
    for (const int fd : OpenSocketDescriptors()) {
        if (std::binary_search(before.begin(), before.end(), fd))
            continue;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        int type = 0;
        socklen_t typeLength = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_STREAM
            || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0
            || (peer.ss_family != AF_INET && peer.ss_family != AF_INET6))
            continue;
        const in_port_t port = peer.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in&>(peer).sin_port
                                                         : reinterpret_cast<const sockaddr_in6&>(peer).sin6_port;
        if (peerPort != 0 && ntohs(port) != peerPort)
            continue;
        // A second match makes the answer ambiguous, so -1 is returned at once.
        if (found >= 0)
            return -1;
        found = fd;
    }
    return found;
}

std::optional<std::uint64_t> TcpBytesReceived(int fd)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    // A kernel may fill a shorter tcp_info, so the returned length must reach past
    // tcpi_bytes_received for the value to be real.
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0
        || length < socklen_t(offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received))
        return std::nullopt;
    return info.tcpi_bytes_received;
}

} // namespace platform::db
