// The libsmbclient browser on this machine: whatever the network does, every call ends by its deadline.
#include "platform/netenum/NetworkBrowser.h"

#include "LogCapture.h"

#include <QStringList>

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
    const NetResource workgroup{RESOURCETYPE_ANY,
                                RESOURCEDISPLAYTYPE_DOMAIN,
                                RESOURCEUSAGE_CONTAINER,
                                QStringLiteral("Radna grupa; čudna@ime"),
                                {}};
    const struct
    {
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

// Loading libsmbclient, with the eighty libraries it brings, can hold the process's other calls up for a
// second on a loaded machine; a call timed against a past deadline runs once the library is in.
void LoadTheLibrary()
{
    CreateSmbNetworkBrowser()->Enumerate(Scope::GlobalNet, nullptr, Clock::now() + 5s);
}

// A call whose deadline has passed returns at once; whether its work has finished by then is a matter
// of timing, so only an answer that came is checked.
void ExpectPromptLoopback(NetworkBrowser& browser)
{
    const auto start = Clock::now();
    const std::optional<quint32> address = browser.LookupIPv4(QStringLiteral("localhost"), start);
    EXPECT_LT(Clock::now() - start, kSlack);
    if (address) {
        EXPECT_EQ(*address, htonl(INADDR_LOOPBACK));
    }
}

TEST(SmbNetworkBrowser, PastDeadlineAnswersAtOnce)
{
    LoadTheLibrary();
    const auto browser = CreateSmbNetworkBrowser();
    const auto start = Clock::now();
    browser->Enumerate(Scope::GlobalNet, nullptr, start);
    EXPECT_LT(Clock::now() - start, kSlack);
    ExpectPromptLoopback(*browser);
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

    const struct
    {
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
    LoadTheLibrary();
    // The program's own again: its look-ups find the real address, not the test's 7.
    const auto browser = CreateNetworkBrowser();
    ExpectPromptLoopback(*browser);
    EXPECT_EQ(browser->LookupIPv4(QStringLiteral("localhost"), Clock::now() + 2s), htonl(INADDR_LOOPBACK));
}

TEST(SmbNetworkBrowser, LibraryThatCannotBeLoadedFailsEveryListingWithOneLogLine)
{
    const struct
    {
        const char* name;
        QString file;
        const char* logged;
    } cases[] = {
        {"missing file", QStringLiteral("/nonexistent/libsmbclient.so.0"),
         "cannot load /nonexistent/libsmbclient.so.0"},
        {"a library without its functions", QStringLiteral("libz.so.1"), "lacks smbc_new_context"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Workers of earlier tests may still be running: they log past the capture, and keep the
        // library their sessions had.
        testsupport::LogCapture log;
        const QString previous = SetSmbClientLibraryForTesting(c.file);
        for (int session = 0; session < 2; ++session) {
            const auto browser = CreateSmbNetworkBrowser();
            for (const Scope scope : {Scope::GlobalNet, Scope::Context}) {
                const auto start = Clock::now();
                const EnumResult result = browser->Enumerate(scope, nullptr, start + 5s);
                EXPECT_TRUE(result.entries.empty());
                EXPECT_FALSE(result.complete);
                EXPECT_LT(Clock::now() - start, 2s); // fails at once, not at the deadline
            }
            // Look-ups do not need the library.
            EXPECT_EQ(browser->LookupIPv4(QStringLiteral("localhost"), Clock::now() + 2s), htonl(INADDR_LOOPBACK));
        }
        SetSmbClientLibraryForTesting(previous);
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("quorvanel.netenum: "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.logged))) << lines[0].toStdString();
    }
}

} // namespace
