/*
 * Converts between dotted text, host names and IPv4 addresses kept as 32-bit values in network
 * byte order, using the C resolver and inet functions; every failure yields an empty optional
 * rather than an error.
 */
#include "platform/net/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace platform::net {

QString SocketAddress::toString() const
{
    return FormatAddress(nAddr);
}

std::uint32_t AnyAddress()
{
    return htonl(INADDR_ANY);
}

std::uint32_t LoopbackAddress()
{
    return htonl(INADDR_LOOPBACK);
}

std::optional<std::uint32_t> ParseDottedAddress(const QString& text)
{
    // inet_aton ignores what follows white space; a dotted address is digits (octal, hex) and points only.
    const auto isAddressChar = [](QChar c) {
        return c.isDigit() || c == u'.' || QStringLiteral("abcdefxABCDEFX").contains(c);
    };
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isAddressChar))
        return std::nullopt;
    in_addr address{};
    if (inet_aton(text.toLatin1().constData(), &address) == 0)
        return std::nullopt;
    // s_addr is already in network byte order.
    return address.s_addr;
}

QString FormatAddress(std::uint32_t nAddr)
{
    in_addr address{};
    address.s_addr = nAddr;
    // Zeroed so that a failed conversion still yields an empty string.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

std::optional<HostEntry> LookupHostByName(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.toLocal8Bit().constData(), nullptr, &hints, &result) != 0 || !result)
        return std::nullopt;
    HostEntry entry;
    // The canonical name when the resolver gives one, otherwise the name asked for.
    entry.strName = result->ai_canonname ? QString::fromLocal8Bit(result->ai_canonname) : name;
    for (const addrinfo* info = result; info; info = info->ai_next) {
        if (info->ai_family != AF_INET || !info->ai_addr)
            continue;
        const auto nAddr = reinterpret_cast<const sockaddr_in*>(info->ai_addr)->sin_addr.s_addr;
        // The same address can come back in more than one entry; each is kept once, in the
        // resolver's order.
        if (std::find(entry.addresses.begin(), entry.addresses.end(), nAddr) == entry.addresses.end())
            entry.addresses.push_back(nAddr);
    }
    freeaddrinfo(result);
    // A name with no IPv4 address counts as not found.
    if (entry.addresses.empty())
        return std::nullopt;
    return entry;
}

std::optional<HostEntry> LookupHostByAddress(std::uint32_t nAddr)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = nAddr;
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address that has no name fail instead of returning its numeric text.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host, nullptr, 0,
                    NI_NAMEREQD)
        != 0)
        return std::nullopt;
    return HostEntry{QString::fromLocal8Bit(host), {nAddr}};
}

} // namespace platform::net
