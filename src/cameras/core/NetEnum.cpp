#include "cameras/core/NetEnum.h"

#include "platform/net/Net.h"
#include "platform/netenum/NetEnumLog.h"

#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace platform::netenum;

namespace {

// Names looked up at once. A name that does not answer holds its thread for its whole time, so the
// pool is wide enough for many of them to wait side by side while the others go through.
constexpr std::size_t kLookupThreads = 64;

// Looks names up side by side, each with its own time but none past the end; the browser's look-ups
// return by their deadlines, so every thread has ended when Finish returns.
class Resolver
{
public:
    Resolver(NetworkBrowser& browser, std::chrono::milliseconds perCall, Deadline end)
        : m_browser(browser)
        , m_perCall(perCall)
        , m_end(end)
    {
    }
    ~Resolver() { Stop(); }

    // The slot of the name's address.
    std::size_t Add(const QString& name)
    {
        std::lock_guard lock(m_mutex);
        const std::size_t slot = m_addresses.size();
        m_addresses.emplace_back();
        m_queue.push_back({slot, name});
        // Each idle thread takes one waiting name; a thread more when there are more names than that.
        if (m_queue.size() > static_cast<std::size_t>(m_idle) && m_threads.size() < kLookupThreads)
            m_threads.emplace_back([this] { Run(); });
        else
            m_wake.notify_one();
        return slot;
    }

    // Waits until every name is looked up, or the end; the addresses by slot (none: it did not
    // resolve, or was not looked up in time).
    std::vector<std::optional<quint32>> Finish()
    {
        {
            std::unique_lock lock(m_mutex);
            m_done.wait_until(lock, m_end, [this] { return m_finished == m_addresses.size(); });
        }
        Stop();
        std::lock_guard lock(m_mutex);
        m_cut += m_addresses.size() - m_finished;
        return m_addresses;
    }

    // Names whose look-up the end cut short or left out.
    std::size_t Cut() const
    {
        std::lock_guard lock(m_mutex);
        return m_cut;
    }

private:
    struct Name
    {
        std::size_t slot;
        QString name;
    };

    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            --m_idle;
            if (m_stop)
                return;
            const Name next = std::move(m_queue.front());
            m_queue.pop_front();
            const Deadline now = Clock::now();
            if (now >= m_end)
                continue; // counted as left out by Finish
            const bool shortened = now + m_perCall > m_end;
            lock.unlock();
            const std::optional<quint32> address = m_browser.LookupIPv4(next.name, std::min(now + m_perCall, m_end));
            lock.lock();
            m_addresses[next.slot] = address;
            ++m_finished;
            if (!address && shortened)
                ++m_cut;
            m_done.notify_all();
        }
    }

    void Stop()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            threads.swap(m_threads);
        }
        m_wake.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    }

    NetworkBrowser& m_browser;
    const std::chrono::milliseconds m_perCall;
    const Deadline m_end;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Name> m_queue;
    std::vector<std::optional<quint32>> m_addresses;
    std::vector<std::thread> m_threads;
    std::size_t m_finished = 0;
    std::size_t m_cut = 0;
    int m_idle = 0;
    bool m_stop = false;
};

// Says in the log that the overall bound ended a walk before it had listed or looked up everything.
void LogCut(const char* what, const NetWalkLimits& limits, std::size_t containers, std::size_t names,
            std::size_t listed)
{
    if (containers == 0 && names == 0)
        return;
    qCWarning(lcNetEnum).nospace() << what << " stopped at its bound of " << limits.total.count()
                                   << " ms: " << containers << " container(s) not listed in full, " << names
                                   << " name(s) not looked up in full; " << listed << " computer(s) listed";
}

class Walk
{
public:
    Walk(NetworkBrowser& browser, const NetWalkLimits& limits)
        : m_browser(browser)
        , m_limits(limits)
        , m_end(Clock::now() + limits.total)
        , m_resolver(browser, limits.perCall, m_end)
    {
    }

    void Level(const NetResource* parent, int depth)
    {
        if (depth >= m_limits.maxDepth)
            return;
        if (TimeIsUp()) {
            ++m_containersCut;
            return;
        }
        // A listing that fails or runs out of time ends here; what it gave is still walked.
        const Deadline deadline = CallDeadline();
        const EnumResult listing = m_browser.Enumerate(Scope::GlobalNet, parent, deadline);
        if (!listing.complete && deadline == m_end && Clock::now() >= m_end)
            ++m_containersCut;
        for (const NetResource& entry : listing.entries) {
            if (entry.dwDisplayType == RESOURCEDISPLAYTYPE_SERVER) {
                AddServer(entry);
                continue;
            }
            if ((entry.dwUsage & RESOURCEUSAGE_CONTAINER) && entry.dwDisplayType != RESOURCEDISPLAYTYPE_SHARE
                && FirstVisit(entry))
                Level(&entry, depth + 1);
        }
    }

    // Appends the servers that resolved, in the order they were met.
    void Finish(std::vector<C_NetComputer>& out)
    {
        const std::vector<std::optional<quint32>> addresses = m_resolver.Finish();
        std::size_t listed = 0;
        for (qsizetype i = 0; i < m_servers.size(); ++i) {
            if (!addresses[i])
                continue;
            C_NetComputer computer;
            computer.m_dwAddress = *addresses[i];
            computer.m_strName = m_servers[i];
            out.push_back(std::move(computer));
            ++listed;
        }
        LogCut("computer walk", m_limits, m_containersCut, m_resolver.Cut(), listed);
    }

private:
    bool TimeIsUp() const { return Clock::now() >= m_end; }
    Deadline CallDeadline() const { return std::min(Clock::now() + m_limits.perCall, m_end); }

    void AddServer(const NetResource& entry)
    {
        const QString name = StripServerPrefix(entry.strRemoteName);
        if (name.isEmpty())
            return;
        m_resolver.Add(name);
        m_servers.append(name);
    }

    // Network names do not depend on case; a container met again (a loop, or a second path) is skipped.
    bool FirstVisit(const NetResource& container)
    {
        const QString key =
            QString::number(container.dwDisplayType) + QLatin1Char(':') + container.strRemoteName.toCaseFolded();
        if (m_visited.contains(key))
            return false;
        m_visited.insert(key);
        return true;
    }

    NetworkBrowser& m_browser;
    const NetWalkLimits& m_limits;
    const Deadline m_end;
    Resolver m_resolver;
    QStringList m_servers; // by the resolver's slots
    QSet<QString> m_visited;
    std::size_t m_containersCut = 0;
};

} // namespace

QString StripServerPrefix(const QString& remoteName)
{
    return remoteName.startsWith(QLatin1String("\\\\")) ? remoteName.mid(2) : remoteName;
}

bool EnumNetServers(NetworkBrowser& browser, const NetResource* parent, std::vector<C_NetComputer>& out,
                    const NetWalkLimits& limits)
{
    const bool started = platform::net::WSAStartup(1, 1);
    Walk walk(browser, limits);
    walk.Level(parent, 0);
    walk.Finish(out);
    if (started)
        platform::net::WSACleanup();
    return true;
}

bool EnumNetServers(const NetResource* parent, std::vector<C_NetComputer>& out)
{
    const std::unique_ptr<NetworkBrowser> browser = CreateNetworkBrowser();
    return EnumNetServers(*browser, parent, out);
}

void EnumNeighbourComputers(NetworkBrowser& browser, QStringList& out, const NetWalkLimits& limits)
{
    out.clear();
    const Deadline end = Clock::now() + limits.total;
    const Deadline deadline = std::min(Clock::now() + limits.perCall, end);
    const EnumResult listing = browser.Enumerate(Scope::Context, nullptr, deadline);
    const std::size_t listingCut = !listing.complete && deadline == end && Clock::now() >= end ? 1 : 0;
    Resolver resolver(browser, limits.perCall, end);
    QStringList names;
    for (const NetResource& entry : listing.entries) {
        if (entry.dwUsage != RESOURCEUSAGE_CONTAINER || entry.dwType != RESOURCETYPE_ANY
            || entry.strRemoteName.isEmpty())
            continue;
        const QString name = StripServerPrefix(entry.strRemoteName);
        if (name.isEmpty())
            continue;
        resolver.Add(name);
        names.append(name);
    }
    const std::vector<std::optional<quint32>> addresses = resolver.Finish();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (addresses[static_cast<std::size_t>(i)])
            out.append(names[i]);
    }
    LogCut("neighbour listing", limits, listingCut, resolver.Cut(), static_cast<std::size_t>(out.size()));
}

void EnumNeighbourComputers(QStringList& out)
{
    const std::unique_ptr<NetworkBrowser> browser = CreateNetworkBrowser();
    EnumNeighbourComputers(*browser, out);
}
