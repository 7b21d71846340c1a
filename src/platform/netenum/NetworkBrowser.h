// The Windows network's resources (workgroups and domains, servers, shares) as an enumeration.
#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::netenum {

inline constexpr unsigned RESOURCETYPE_ANY = 0;
inline constexpr unsigned RESOURCETYPE_DISK = 1;
inline constexpr unsigned RESOURCETYPE_PRINT = 2;

inline constexpr unsigned RESOURCEUSAGE_CONNECTABLE = 0x1;
inline constexpr unsigned RESOURCEUSAGE_CONTAINER = 0x2;

inline constexpr unsigned RESOURCEDISPLAYTYPE_GENERIC = 0;
inline constexpr unsigned RESOURCEDISPLAYTYPE_DOMAIN = 1;   // a domain or a workgroup
inline constexpr unsigned RESOURCEDISPLAYTYPE_SERVER = 2;
inline constexpr unsigned RESOURCEDISPLAYTYPE_SHARE = 3;
inline constexpr unsigned RESOURCEDISPLAYTYPE_NETWORK = 6;

struct NetResource
{
    unsigned dwType = RESOURCETYPE_ANY;
    unsigned dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
    unsigned dwUsage = 0;
    QString strRemoteName;  // a server as "\\NAME", a workgroup or domain as "NAME"
    QString strComment;
};

enum class Scope {
    GlobalNet,  // the whole network, under a parent
    Context,    // the computers of this machine's own workgroup or domain
};

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

struct EnumResult
{
    std::vector<NetResource> entries;  // in the order the network gave them
    bool complete = false;             // false: the listing failed or ran out of time after `entries`
};

// One browsing session. Every call returns by its deadline, whatever the network does.
class NetworkBrowser
{
public:
    virtual ~NetworkBrowser() = default;

    // The resources directly under parent (the top of the network when null); with Scope::Context the
    // parent is not used.
    virtual EnumResult Enumerate(Scope scope, const NetResource* parent, Deadline deadline) = 0;
    // The first IPv4 address of a host name, in network byte order; nullopt when it does not resolve
    // by the deadline.
    virtual std::optional<quint32> LookupIPv4(const QString& host, Deadline deadline) = 0;
};

// The program's browser: libsmbclient, unless a test has set a factory.
std::unique_ptr<NetworkBrowser> CreateNetworkBrowser();
std::unique_ptr<NetworkBrowser> CreateSmbNetworkBrowser();

// Test seam: CreateNetworkBrowser calls this factory while one is set (an empty function removes it).
using NetworkBrowserFactory = std::function<std::unique_ptr<NetworkBrowser>()>;
NetworkBrowserFactory SetNetworkBrowserFactoryForTesting(NetworkBrowserFactory factory);

} // namespace platform::netenum
