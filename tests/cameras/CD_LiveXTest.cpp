#include "cameras/CD_LiveX.h"
#include "cameras/LiveXHost.h"

#include "FakeLiveXControl.h"
#include "platform/livex/ControlRegistry.h"
#include "platform/livex/LiveXIds.h"

#include <gtest/gtest.h>

using platform::livex::CLSID_LiveX;
using platform::livex::ControlRegistry;

namespace {

TEST(CD_LiveXTest, CreateFailsWithoutARegisteredControl)
{
    ASSERT_FALSE(ControlRegistry::instance().IsRegistered(CLSID_LiveX));
    QWidget frame;
    CD_LiveX host;
    EXPECT_FALSE(host.Create(&frame));
    EXPECT_FALSE(host.m_liveX.HasControl());
    EXPECT_FALSE(host.isVisible());
}

TEST(CD_LiveXTest, CreateSucceedsHiddenWithARegisteredControl)
{
    ControlRegistry::instance().Register(CLSID_LiveX, [] { return std::make_unique<FakeLiveXControl>(); });
    QWidget frame;
    frame.show();
    {
        CD_LiveX host;
        EXPECT_TRUE(host.Create(&frame));
        EXPECT_TRUE(host.m_liveX.HasControl());
        EXPECT_FALSE(host.isVisible());
        EXPECT_EQ(host.parentWidget(), &frame);
        EXPECT_NE(host.GetDlgItem(CD_LiveX::IDC_LIVEX), nullptr);
    }
    ControlRegistry::instance().Unregister(CLSID_LiveX);
}

TEST(CD_LiveXTest, GlobalHostIsMadeOnFirstUse)
{
    EXPECT_FALSE(g_dlgLiveX.exists());
    EXPECT_FALSE(g_dlgLiveX->Create(nullptr));
    EXPECT_TRUE(g_dlgLiveX.exists());
    g_dlgLiveX.reset();
    EXPECT_FALSE(g_dlgLiveX.exists());
    EXPECT_EQ(g_nLiveXCamera, 0);
    EXPECT_TRUE(g_strSnapshotPath.isEmpty());
}

} // namespace
