#include "platform/instance/InstanceLock.h"

#include "HelperProcess.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::instance::InstanceLock;
using testsupport::HelperProcess;

namespace {

TEST(InstanceLock, LivesInTheUsersRuntimeFolder)
{
    const InstanceLock lock;
    ASSERT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.filePath(), testsupport::TestEnvironment::instance()->runtimeDir() + "/QuorvanelMutex");
    EXPECT_TRUE(QFile::exists(lock.filePath()));
}

TEST(InstanceLock, SecondStartInAnotherProcessFailsUntilTheFirstEnds)
{
    {
        const InstanceLock first;
        ASSERT_TRUE(first.isLocked());
        HelperProcess second({"lock"});
        EXPECT_TRUE(second.waitForLine("busy"));
        EXPECT_EQ(second.exitCode(), 1);
    }
    HelperProcess third({"lock"});
    EXPECT_TRUE(third.waitForLine("locked"));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST(InstanceLock, RunningHolderBlocksAndKilledHolderIsTakenOver)
{
    HelperProcess holder({"lock", "hold"});
    ASSERT_TRUE(holder.waitForLine("locked"));
    {
        const InstanceLock blocked;
        EXPECT_FALSE(blocked.isLocked());
    }
    holder.crash();
    const InstanceLock lock;
    EXPECT_TRUE(QFile::exists(lock.filePath()));
    EXPECT_TRUE(lock.isLocked());
}

} // namespace
