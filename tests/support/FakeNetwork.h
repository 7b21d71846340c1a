// A Windows network in memory for the enumeration's tests: listings by parent, host addresses, and
// listings that answer late, never, or fail part of the way. Look-ups may run on several threads at once;
// everything else is set up before the walk and only read during it.
#pragma once

#include "platform/netenum/NetworkBrowser.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace fakenet {

using namespace platform::netenum;
using namespace std::chrono_literals;

inline NetResource workgroup(const QString& name)
{
    return {RESOURCETYPE_ANY, RESOURCEDISPLAYTYPE_DOMAIN, RESOURCEUSAGE_CONTAINER, name, {}};
}
inline NetResource server(const QString& name)
{
    return {RESOURCETYPE_ANY, RESOURCEDISPLAYTYPE_SERVER, RESOURCEUSAGE_CONTAINER, QStringLiteral("\\\\") + name, {}};
}
inline NetResource share(const QString& remoteName)
{
    return {RESOURCETYPE_DISK, RESOURCEDISPLAYTYPE_SHARE, RESOURCEUSAGE_CONNECTABLE, remoteName, {}};
}

struct Listing
{
    std::vector<NetResource> entries;
    int failAfter = -1;                    // fails after this many entries (-1: never)
    std::chrono::milliseconds delay = 0ms; // time before it answers
    bool silent = false;                   // never answers
};

class FakeNetwork final : public NetworkBrowser
{
public:
    static constexpr char kTop[] = "";
    static constexpr char kContext[] = "<context>";

    QHash<QString, Listing> listings; // by the parent's remote name
    QHash<QString, quint32> hosts;    // names that resolve
    QSet<QString> silentHosts;        // names whose look-ups take their whole time and fail
    std::chrono::milliseconds lookupDelay = 0ms;
    bool silentLookups = false;
    QStringList opened; // the parents enumerated, in order
    std::atomic<int> lookups = 0;
    std::atomic<int> lookupsAtOnce = 0; // the most look-ups seen running together

    Listing& at(const QString& parent) { return listings[parent]; }

    EnumResult Enumerate(Scope scope, const NetResource* parent, Deadline deadline) override
    {
        const QString key = scope == Scope::Context ? QString::fromLatin1(kContext)
                            : parent                ? parent->strRemoteName
                                                    : QString();
        opened.append(key);
        const auto found = listings.constFind(key);
        if (found == listings.cend())
            return {};
        const Listing& listing = *found;
        if (listing.silent || Clock::now() + listing.delay > deadline) {
            std::this_thread::sleep_until(deadline);
            return {};
        }
        std::this_thread::sleep_for(listing.delay);
        EnumResult result;
        for (const NetResource& entry : listing.entries) {
            if (listing.failAfter >= 0 && static_cast<int>(result.entries.size()) == listing.failAfter)
                return result;
            result.entries.push_back(entry);
        }
        result.complete = true;
        return result;
    }

    std::optional<quint32> LookupIPv4(const QString& host, Deadline deadline) override
    {
        ++lookups;
        const int running = ++m_running;
        for (int seen = lookupsAtOnce; running > seen && !lookupsAtOnce.compare_exchange_weak(seen, running);)
            ;
        struct Leave
        {
            std::atomic<int>& running;
            ~Leave() { --running; }
        } leave{m_running};
        if (silentLookups || silentHosts.contains(host) || Clock::now() + lookupDelay > deadline) {
            std::this_thread::sleep_until(deadline);
            return std::nullopt;
        }
        std::this_thread::sleep_for(lookupDelay);
        const auto found = hosts.constFind(host);
        if (found == hosts.cend())
            return std::nullopt;
        return *found;
    }

private:
    std::atomic<int> m_running = 0;
};

} // namespace fakenet
