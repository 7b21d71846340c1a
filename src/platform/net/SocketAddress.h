// An IPv4 address and port, and the host look-ups by name and by address.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::net {

struct SocketAddress
{
    std::uint32_t nAddr = 0; // network byte order
    std::uint16_t nPort = 0; // host byte order

    QString toString() const; // the dotted address
    bool operator==(const SocketAddress&) const = default;
};

// What a host look-up found: the host's name and its IPv4 addresses (network byte order), first the one
// to use.
struct HostEntry
{
    QString strName;
    std::vector<std::uint32_t> addresses;
};

// Network byte order: any local address, and the loopback address.
std::uint32_t AnyAddress();
std::uint32_t LoopbackAddress();

// An address in dotted form ("a.b.c.d", and the shorter forms inet_addr reads); nothing for a host name.
std::optional<std::uint32_t> ParseDottedAddress(const QString& text);

// The dotted text of an address in network byte order.
QString FormatAddress(std::uint32_t nAddr);

// IPv4 look-up of a host name; nothing when the name does not resolve. Blocks for as long as the resolver.
std::optional<HostEntry> LookupHostByName(const QString& name);

// Reverse look-up of an address; nothing when no name is found for it.
std::optional<HostEntry> LookupHostByAddress(std::uint32_t nAddr);

} // namespace platform::net
