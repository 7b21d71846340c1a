// The walk of the network for its servers and the neighbour listing, over a fake network.
#include "cameras/core/NetEnum.h"

#include "FakeNetwork.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

using namespace fakenet;
using testsupport::LogCapture;

namespace {

QStringList names(const std::vector<C_NetComputer>& computers)
{
    QStringList result;
    for (const C_NetComputer& c : computers)
        result.append(c.m_strName);
    return result;
}

class NetWalk : public ::testing::Test
{
protected:
    // Gives each host the next address in list order, 1, 2, 3 and so on, so tests can check which
    // address an entry got.
    void resolve(const QStringList& hosts)
    {
        for (const QString& host : hosts)
            net.hosts.insert(host, static_cast<quint32>(net.hosts.size() + 1));
    }
    // Clears found first so each call lists only this walk. Every walk here must report success,
    // even one that finds nothing.
    QStringList walk(const NetResource* parent = nullptr, const NetWalkLimits& limits = {})
    {
        found.clear();
        EXPECT_TRUE(EnumNetServers(net, parent, found, limits));
        return names(found);
    }

    FakeNetwork net;
    std::vector<C_NetComputer> found;
};

TEST_F(NetWalk, DepthFirstInTheNetworksOrderWithAddresses)
{
    net.at(FakeNetwork::kTop).entries = {workgroup("ZETA"), server("TOP"), workgroup("ALFA")};
    net.at("ZETA").entries = {server("Z2"), server("Z1")};
    net.at("ALFA").entries = {server("A1")};
    resolve({"Z2", "Z1", "TOP", "A1"});

    // Depth first in the network's order, not sorted: ZETA's servers come before TOP and ALFA's
    // last. Each entry carries the address its name resolved to.
    EXPECT_EQ(walk(), QStringList({"Z2", "Z1", "TOP", "A1"}));
    EXPECT_EQ(found[0].m_dwAddress, net.hosts.value("Z2"));
    EXPECT_EQ(found[3].m_dwAddress, net.hosts.value("A1"));
}

TEST_F(NetWalk, UnresolvedServersAreSkippedAndServersAreNeverOpened)
{
    net.at(FakeNetwork::kTop).entries = {workgroup("WG")};
    net.at("WG").entries = {server("GONE"), server("HERE")};
    // Shares and a container under the servers: none of them may be listed or walked.
    net.at("\\\\GONE").entries = {workgroup("UNDER-GONE")};
    net.at("\\\\HERE").entries = {share("\\\\HERE\\c$"), workgroup("UNDER-HERE")};
    net.at("UNDER-HERE").entries = {server("DEEP")};
    resolve({"HERE", "DEEP"});

    // GONE has no address and is left out. opened holds only the top and WG, so nothing under a
    // server is ever looked into.
    EXPECT_EQ(walk(), QStringList({"HERE"}));
    EXPECT_EQ(net.opened, QStringList({"", "WG"}));
}

TEST_F(NetWalk, NamesAsTheNetworkGivesThem)
{
    const QString longName(300, QLatin1Char('s'));
    NetResource bare = server("BARE");
    bare.strRemoteName = "BARE"; // without the leading backslashes: used unchanged
    NetResource oneSlash = server("x");
    oneSlash.strRemoteName = "\\ONE";
    net.at(FakeNetwork::kTop).entries = {workgroup("WG"), workgroup("Druga grupa")};
    net.at("WG").entries = {server(longName), server("Računar sa razmakom"), bare, oneSlash, server("AFTER")};
    net.at("Druga grupa").entries = {server("AFTER"), server("")};
    resolve({longName, "Računar sa razmakom", "BARE", "\\ONE", "AFTER", ""});

    // Every entry of a level is walked, however long its name; a server in two workgroups comes twice.
    EXPECT_EQ(walk(), QStringList({longName, "Računar sa razmakom", "BARE", "\\ONE", "AFTER", "AFTER"}));
}

TEST_F(NetWalk, LoopsAndDeepNestingEnd)
{
    net.at(FakeNetwork::kTop).entries = {workgroup("A")};
    net.at("A").entries = {server("S"), workgroup("B")};
    net.at("B").entries = {workgroup("a"), workgroup("C")}; // back to A, in other letters
    net.at("C").entries = {workgroup("D")};
    net.at("D").entries = {workgroup("E"), server("TOO-DEEP")};
    resolve({"S", "TOO-DEEP"});

    // "a" reaches A again in another case and is not reopened. D lies below C and is never opened,
    // so TOO-DEEP is not found.
    EXPECT_EQ(walk(), QStringList({"S"}));
    EXPECT_EQ(net.opened, QStringList({"", "A", "B", "C"}));
}

TEST_F(NetWalk, FailingContainerKeepsWhatItGaveAndTheWalkGoesOn)
{
    net.at(FakeNetwork::kTop).entries = {workgroup("BROKEN"), workgroup("MISSING"), workgroup("FINE")};
    net.at("BROKEN").entries = {server("B1"), server("B2"), server("B3")};
    net.at("BROKEN").failAfter = 1;
    net.at("FINE").entries = {server("F1")};
    resolve({"B1", "B2", "B3", "F1"});

    // BROKEN gives B1 and then fails, and MISSING was never set up. The walk keeps B1 and still
    // lists F1.
    EXPECT_EQ(walk(), QStringList({"B1", "F1"}));
}

TEST_F(NetWalk, AppendsUnderTheGivenParent)
{
    net.at("WG").entries = {server("S1")};
    resolve({"S1"});
    found.push_back(C_NetComputer{1, "EARLIER"});
    const NetResource parent = workgroup("WG");
    // Called directly so found is not cleared. The walk starts at WG rather than the top and
    // appends after the existing entry.
    EnumNetServers(net, &parent, found);
    EXPECT_EQ(names(found), QStringList({"EARLIER", "S1"}));
}

TEST_F(NetWalk, SilentNetworkEndsAfterOneLookUpTime)
{
    net.at(FakeNetwork::kTop).silent = true;
    const auto start = Clock::now();
    // A silent top container ends after the default look-up time, which these bounds place between
    // 1.9 s and 3 s.
    EXPECT_TRUE(walk().isEmpty());
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 3s);
}

TEST_F(NetWalk, SlowContainersAndLookUpsAreBoundedByTheWalksTime)
{
    // With a 100 ms look-up time and a 400 ms bound, every workgroup answering after 1 s is
    // dropped, and the walk stays under 700 ms.
    const NetWalkLimits limits{100ms, 400ms, 4};
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral("WG%1").arg(i);
        net.at(FakeNetwork::kTop).entries.push_back(workgroup(name));
        net.at(name).entries = {server(name + "-S")};
        net.at(name).delay = i == 0 ? 0ms : 1s; // later ones answer too late for a look-up's time
        resolve({name + "-S"});
    }
    auto start = Clock::now();
    EXPECT_EQ(walk(nullptr, limits), QStringList({"WG0-S"}));
    EXPECT_LT(Clock::now() - start, 700ms);

    net.opened.clear();
    // With every name look-up silent, nothing resolves, and the walk still ends in time.
    net.silentLookups = true;
    start = Clock::now();
    EXPECT_TRUE(walk(nullptr, limits).isEmpty());
    EXPECT_LT(Clock::now() - start, 700ms);
}

// 10 workgroups of 20 servers; every fourth name of each takes its whole look-up time and fails.
TEST_F(NetWalk, NamesThatDoNotAnswerLeaveTheOthersListedInOrder)
{
    QStringList expected;
    for (int w = 0; w < 10; ++w) {
        const QString group = QStringLiteral("WG%1").arg(w);
        net.at(FakeNetwork::kTop).entries.push_back(workgroup(group));
        for (int s = 0; s < 20; ++s) {
            const QString name = QStringLiteral("S%1-%2").arg(w).arg(s);
            net.at(group).entries.push_back(server(name));
            if (s % 4 == 0) {
                net.silentHosts.insert(name);
            } else {
                resolve({name});
                expected.append(name);
            }
        }
    }
    const LogCapture log;
    const auto start = Clock::now();
    // 150 of the 200 names resolve. Waited one after another, the 50 silent ones would take far
    // more than 5 s, so look-ups must overlap while the output keeps the network's order.
    EXPECT_EQ(walk(), expected);
    EXPECT_LT(Clock::now() - start, 5s);
    // Each workgroup contributes 15 names, so index 149 is the last one, S9-19.
    EXPECT_EQ(found[0].m_dwAddress, net.hosts.value("S0-1"));
    EXPECT_EQ(found[149].m_dwAddress, net.hosts.value("S9-19"));
    // A walk that finishes within its bound writes nothing to the log.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(NetWalk, WalkCutByItsBoundSaysSoInTheLog)
{
    // Far more silent names than can wait side by side within the bound; one that answers comes last.
    for (int s = 0; s < 300; ++s) {
        net.at(FakeNetwork::kTop).entries.push_back(server(QStringLiteral("SILENT%1").arg(s)));
        net.silentHosts.insert(QStringLiteral("SILENT%1").arg(s));
    }
    net.at(FakeNetwork::kTop).entries.push_back(server("LAST"));
    resolve({"LAST"});
    const LogCapture log;
    const auto start = Clock::now();
    // Each silent name would hold its thread 2 s: a walk past its bound would take 10 s. The slack leaves
    // room for making and ending the threads on a loaded machine or under a sanitizer.
    const QStringList listed = walk(nullptr, {2000ms, 300ms, 4});
    EXPECT_LT(Clock::now() - start, 300ms + 2s);
    // Stopped near its 300 ms bound, the walk may or may not have reached LAST.
    EXPECT_TRUE(listed.isEmpty() || listed == QStringList({"LAST"}));
    EXPECT_GT(net.lookupsAtOnce, 1);
    // More than one look-up ran at once, yet fewer than one per name.
    EXPECT_LT(net.lookupsAtOnce, 300); // a bounded number of threads, not one a name
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("quorvanel.netenum: computer walk stopped at its bound of 300 ms"))
        << lines[0].toStdString();
}

TEST(NeighbourComputers, ContextContainersThatResolve)
{
    FakeNetwork net;
    NetResource connectableToo = server("BOTH");
    connectableToo.dwUsage |= RESOURCEUSAGE_CONNECTABLE;
    NetResource disk = server("DISK");
    disk.dwType = RESOURCETYPE_DISK;
    NetResource noName = server("");
    noName.strRemoteName.clear();
    NetResource bare = server("BARE");
    bare.strRemoteName = "BARE";
    net.at(FakeNetwork::kContext).entries = {server("ONE"), connectableToo,  disk,         noName, server("UNKNOWN"),
                                             bare,          workgroup("WG"), server("ONE")};
    net.hosts = {{"ONE", 1}, {"BOTH", 2}, {"DISK", 3}, {"BARE", 4}, {"WG", 5}};

    QStringList out{"stale"};
    EnumNeighbourComputers(net, out);
    // A workgroup also has the container usage and the type "any", as a server has.
    EXPECT_EQ(out, QStringList({"ONE", "BARE", "WG", "ONE"}));
    EXPECT_EQ(net.opened, QStringList({FakeNetwork::kContext}));
}

TEST(NeighbourComputers, NamesThatDoNotAnswerLeaveTheOthersListed)
{
    FakeNetwork net;
    QStringList expected;
    for (int s = 0; s < 12; ++s) {
        const QString name = QStringLiteral("PC%1").arg(s);
        net.at(FakeNetwork::kContext).entries.push_back(server(name));
        if (s % 2 == 0) {
            net.silentHosts.insert(name);
        } else {
            net.hosts.insert(name, s);
            expected.append(name);
        }
    }
    const auto start = Clock::now();
    QStringList out;
    EnumNeighbourComputers(net, out);
    // Half the names never answer, yet the other six come back in order within 3 s.
    EXPECT_EQ(out, expected);
    EXPECT_LT(Clock::now() - start, 3s);
}

TEST(NeighbourComputers, NoContextGivesAnEmptyList)
{
    FakeNetwork net;
    QStringList out{"stale"};
    EnumNeighbourComputers(net, out);
    // Without a context container the list comes back empty, its old contents removed.
    EXPECT_TRUE(out.isEmpty());
}

TEST(StripServerPrefix, OnlyTwoLeadingBackslashesGo)
{
    EXPECT_EQ(StripServerPrefix("\\\\S"), "S");
    // Only a leading pair is removed: three backslashes leave one, a single one stays, and a
    // trailing pair is untouched.
    EXPECT_EQ(StripServerPrefix("\\\\\\S"), "\\S");
    EXPECT_EQ(StripServerPrefix("\\S"), "\\S");
    EXPECT_EQ(StripServerPrefix("S\\\\"), "S\\\\");
}

} // namespace
