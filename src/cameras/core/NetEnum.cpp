#include "cameras/core/NetEnum.h"

#include "platform/net/Net.h"

#include <QSet>

#include <algorithm>

using namespace platform::netenum;

namespace {

class Walk
{
public:
    Walk(NetworkBrowser& browser, std::vector<C_NetComputer>& out, const NetWalkLimits& limits)
        : m_browser(browser), m_out(out), m_limits(limits), m_end(Clock::now() + limits.total)
    {
    }

    void level(const NetResource* parent, int depth)
    {
        if (depth >= m_limits.maxDepth || timeIsUp())
            return;
        // A listing that fails or runs out of time ends here; what it gave is still walked.
        const EnumResult listing = m_browser.Enumerate(Scope::GlobalNet, parent, callDeadline());
        for (const NetResource& entry : listing.entries) {
            if (timeIsUp())
                return;
            if (entry.dwDisplayType == RESOURCEDISPLAYTYPE_SERVER) {
                addServer(entry);
                continue;
            }
            if ((entry.dwUsage & RESOURCEUSAGE_CONTAINER) && entry.dwDisplayType != RESOURCEDISPLAYTYPE_SHARE
                && firstVisit(entry))
                level(&entry, depth + 1);
        }
    }

    bool timeIsUp() const { return Clock::now() >= m_end; }
    Deadline callDeadline() const { return std::min(Clock::now() + m_limits.perCall, m_end); }

private:
    void addServer(const NetResource& entry)
    {
        C_NetComputer computer;
        computer.m_strName = StripServerPrefix(entry.strRemoteName);
        if (computer.m_strName.isEmpty())
            return;
        const std::optional<quint32> address = m_browser.LookupIPv4(computer.m_strName, callDeadline());
        if (!address)
            return;
        computer.m_dwAddress = *address;
        m_out.push_back(std::move(computer));
    }

    // Network names do not depend on case; a container met again (a loop, or a second path) is skipped.
    bool firstVisit(const NetResource& container)
    {
        const QString key = QString::number(container.dwDisplayType) + QLatin1Char(':')
                            + container.strRemoteName.toCaseFolded();
        if (m_visited.contains(key))
            return false;
        m_visited.insert(key);
        return true;
    }

    NetworkBrowser& m_browser;
    std::vector<C_NetComputer>& m_out;
    const NetWalkLimits& m_limits;
    const Deadline m_end;
    QSet<QString> m_visited;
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
    Walk walk(browser, out, limits);
    walk.level(parent, 0);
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
    auto callDeadline = [&] { return std::min(Clock::now() + limits.perCall, end); };
    const EnumResult listing = browser.Enumerate(Scope::Context, nullptr, callDeadline());
    for (const NetResource& entry : listing.entries) {
        if (Clock::now() >= end)
            return;
        if (entry.dwUsage != RESOURCEUSAGE_CONTAINER || entry.dwType != RESOURCETYPE_ANY
            || entry.strRemoteName.isEmpty())
            continue;
        const QString name = StripServerPrefix(entry.strRemoteName);
        if (!name.isEmpty() && browser.LookupIPv4(name, callDeadline()))
            out.append(name);
    }
}

void EnumNeighbourComputers(QStringList& out)
{
    const std::unique_ptr<NetworkBrowser> browser = CreateNetworkBrowser();
    EnumNeighbourComputers(*browser, out);
}
