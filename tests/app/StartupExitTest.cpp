// Exit after a start-up with fresh settings: what start-up created is released, the log ends and the
// placement is saved. A program of its own, so that no test runs after the application ended.
#include "ResourceIds.h"
#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/CommandRouter.h"
#include "platform/net/Net.h"

#include "StartupFixture.h"

#include <gtest/gtest.h>

namespace {

class ExitTest : public apptest::StartupFixture
{};

} // namespace

TEST_F(ExitTest, ReleasesWhatStartUpCreatedAndEndsTheLog)
{
    theApp.GetMainFrame()->GetCommandRouter().execute(ids::ID_APP_EXIT);
    EXPECT_EQ(theApp.GetMainFrame(), nullptr);
    EXPECT_EQ(ExitOnce(), 0);
    EXPECT_EQ(theApp.m_pLogThread, nullptr);
    EXPECT_FALSE(platform::net::IsSocketsStarted());
    EXPECT_FALSE(platform::net::IsComInitialized());
    const QByteArray log = ReadLog();
    EXPECT_TRUE(log.endsWith(" END\r\n")) << log.right(60).toStdString();
    const auto placement =
        theApp.GetProfileBinary(QLatin1String(settings::kSection), QLatin1String(settings::kQNPlacement));
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->size(), 44);
}
