// The libsmbclient browser on this machine: whatever the network does, every call ends by its deadline.
#include "platform/netenum/NetworkBrowser.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

using namespace platform::netenum;
using namespace std::chrono_literals;

namespace {

// Slack over a deadline for thread wake-up on a loaded machine.
constexpr auto kSlack = 500ms;

TEST(SmbNetworkBrowser, ListingsEndByTheirDeadline)
{
    const auto browser = CreateSmbNetworkBrowser();
    const NetResource workgroup{RESOURCETYPE_ANY, RESOURCEDISPLAYTYPE_DOMAIN, RESOURCEUSAGE_CONTAINER,
                                QStringLiteral("Radna grupa; čudna@ime"), {}};
    const struct {
        const char* name;
        Scope scope;
        const NetResource* parent;
    } cases[] = {
        {"whole network", Scope::GlobalNet, nullptr},
        {"a workgroup with blanks, ';', '@' and non-ASCII letters", Scope::GlobalNet, &workgroup},
        {"own context", Scope::Context, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        const EnumResult result = browser->Enumerate(c.scope, c.parent, start + 2s);
        EXPECT_LT(Clock::now() - start, 2s + kSlack);
        if (!result.entries.empty())
            std::cout << c.name << ": " << result.entries.size() << " entries\n";
    }
}

TEST(SmbNetworkBrowser, PastDeadlineAnswersAtOnce)
{
    const auto browser = CreateSmbNetworkBrowser();
    const auto start = Clock::now();
    const EnumResult result = browser->Enumerate(Scope::GlobalNet, nullptr, start);
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(browser->LookupIPv4(QStringLiteral("localhost"), start).has_value());
    EXPECT_LT(Clock::now() - start, kSlack);
}

TEST(SmbNetworkBrowser, SessionEndsWithoutWaitingForItsCalls)
{
    const auto start = Clock::now();
    {
        const auto browser = CreateSmbNetworkBrowser();
        browser->Enumerate(Scope::GlobalNet, nullptr, Clock::now() + 50ms);
    }
    EXPECT_LT(Clock::now() - start, 50ms + kSlack);
}

TEST(SmbNetworkBrowser, LooksUpIPv4Addresses)
{
    const auto browser = CreateSmbNetworkBrowser();
    const std::optional<quint32> loopback = browser->LookupIPv4(QStringLiteral("localhost"), Clock::now() + 2s);
    ASSERT_TRUE(loopback.has_value());
    EXPECT_EQ(*loopback, htonl(INADDR_LOOPBACK));

    const struct {
        const char* name;
        QString host;
    } unresolved[] = {
        {"reserved name", QStringLiteral("no-such-host.invalid")},
        {"300 characters", QString(300, QLatin1Char('a'))},
        {"empty", QString()},
        {"embedded zero", QStringLiteral("local") + QChar(0) + QStringLiteral("host")},
    };
    for (const auto& c : unresolved) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        EXPECT_FALSE(browser->LookupIPv4(c.host, start + 2s).has_value());
        EXPECT_LT(Clock::now() - start, 2s + kSlack);
    }
}

TEST(NetworkBrowserFactory, TestFactoryReplacesTheProgramsBrowser)
{
    struct Empty final : NetworkBrowser
    {
        EnumResult Enumerate(Scope, const NetResource*, Deadline) override { return {{}, true}; }
        std::optional<quint32> LookupIPv4(const QString&, Deadline) override { return 7; }
    };
    const NetworkBrowserFactory previous = SetNetworkBrowserFactoryForTesting([] { return std::make_unique<Empty>(); });
    EXPECT_EQ(CreateNetworkBrowser()->LookupIPv4(QStringLiteral("x"), Clock::now()), 7u);
    SetNetworkBrowserFactoryForTesting(previous);
    EXPECT_FALSE(CreateNetworkBrowser()->LookupIPv4(QStringLiteral("localhost"), Clock::now()).has_value());
}

} // namespace
