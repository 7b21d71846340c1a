// The Windows network's resources (workgroups and domains, servers, shares) as an enumeration.
//
// Threads and what they own:
// - A session belongs to the thread that created it (the network walk's caller); its calls come from
//   that thread alone and return by their deadlines.
// - The libsmbclient session runs every listing on a worker thread of its own, and each look-up on a
//   thread of its own. They share only reference-counted state with the caller, under its mutex; a
//   result that comes after its deadline is dropped. A worker or look-up still busy when its caller
//   has gone finishes alone, and the ending process waits a few seconds for such threads.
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
inline constexpr unsigned RESOURCEDISPLAYTYPE_DOMAIN = 1; // a domain or a workgroup
inline constexpr unsigned RESOURCEDISPLAYTYPE_SERVER = 2;
inline constexpr unsigned RESOURCEDISPLAYTYPE_SHARE = 3;
inline constexpr unsigned RESOURCEDISPLAYTYPE_NETWORK = 6;

struct NetResource
{
    unsigned dwType = RESOURCETYPE_ANY;
    unsigned dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
    unsigned dwUsage = 0;
    QString strRemoteName; // a server as "\\NAME", a workgroup or domain as "NAME"
    QString strComment;
};

enum class Scope {
    GlobalNet, // the whole network, under a parent
    Context,   // the computers of this machine's own workgroup or domain
};

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

struct EnumResult
{
    std::vector<NetResource> entries; // in the order the network gave them
    bool complete = false;            // false: the listing failed or ran out of time after `entries`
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
    // by the deadline. Safe to call from several threads at once.
    virtual std::optional<quint32> LookupIPv4(const QString& host, Deadline deadline) = 0;
};

// The program's browser: libsmbclient, unless a test has set a factory. The library is opened at the
// first listing; when it cannot be, every listing fails (one line in the log) and look-ups still work.
std::unique_ptr<NetworkBrowser> CreateNetworkBrowser();
std::unique_ptr<NetworkBrowser> CreateSmbNetworkBrowser();

// Test seam: the file libsmbclient is loaded from (an empty name puts the program's own back); returns
// the file set before. Sessions made afterwards load it again at their first listing; sessions made
// before keep the library they had.
QString SetSmbClientLibraryForTesting(QString fileName);

// Test seam: CreateNetworkBrowser calls this factory while one is set (an empty function removes it).
using NetworkBrowserFactory = std::function<std::unique_ptr<NetworkBrowser>()>;
NetworkBrowserFactory SetNetworkBrowserFactoryForTesting(NetworkBrowserFactory factory);

} // namespace platform::netenum
