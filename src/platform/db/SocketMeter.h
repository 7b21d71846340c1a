// What a driver's socket has received. Some drivers (psqlODBC among them) read a whole result inside the
// statement's first call; the bytes arriving on the connection's socket tell its limit that the transfer
// goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::db {

// The descriptors of the process's sockets, in ascending order.
std::vector<int> OpenSocketDescriptors();
// The one connected TCP socket that is open now, was not among before and, when peerPort is not 0, is
// connected to that port; -1 when none or several.
int NewTcpSocket(const std::vector<int>& before, int peerPort);
// The bytes that the TCP socket fd has received so far; nullopt when it cannot tell.
std::optional<std::uint64_t> TcpBytesReceived(int fd);

} // namespace platform::db
