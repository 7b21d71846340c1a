/*
 * Checks the startup bookkeeping in platform::net. A testing switch makes WSAStartup fail,
 * versions below 1.1 are refused, nested CoInitialize calls need as many CoUninitialize calls, and
 * a WSACleanup without a matching startup leaves the state unchanged.
 */
#include "platform/net/Net.h"

#include <gtest/gtest.h>

namespace net = platform::net;

namespace {

TEST(Net, StartupFailureSeamMakesWSAStartupFail)
{
    net::SetStartupFailureForTesting(true);
    EXPECT_FALSE(net::WSAStartup(2, 2));
    EXPECT_FALSE(net::IsSocketsStarted());
    // The switch is turned off again, or every later startup would fail.
    net::SetStartupFailureForTesting(false);
    EXPECT_TRUE(net::WSAStartup(2, 2));
    EXPECT_TRUE(net::IsSocketsStarted());
    net::WSACleanup();
    EXPECT_FALSE(net::IsSocketsStarted());
}

TEST(Net, WSAStartupAcceptsVersionsFromOneOne)
{
    struct Case
    {
        int major;
        int minor;
        bool ok;
    };
    // 0.0 and 1.0 are refused, while 1.1 and anything above it, including 3.0, are accepted. A
    // refused startup counts nothing, so it needs no cleanup.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, false}, Case{1, 1, true}, Case{2, 2, true}, Case{3, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.major << '.' << c.minor);
        EXPECT_EQ(net::WSAStartup(c.major, c.minor), c.ok);
        if (c.ok)
            net::WSACleanup();
        EXPECT_FALSE(net::IsSocketsStarted());
    }
}

TEST(Net, StartupsAreCountedAndExtraCleanupsAreHarmless)
{
    ASSERT_TRUE(net::CoInitialize());
    ASSERT_TRUE(net::CoInitialize());
    // Two initializations need two uninitializations; after only one, COM is still initialized.
    net::CoUninitialize();
    EXPECT_TRUE(net::IsComInitialized());
    net::CoUninitialize();
    EXPECT_FALSE(net::IsComInitialized());

    net::WSACleanup(); // never started
    ASSERT_TRUE(net::WSAStartup(2, 2));
    EXPECT_TRUE(net::IsSocketsStarted());
    net::WSACleanup();
    EXPECT_FALSE(net::IsSocketsStarted());
}

} // namespace
