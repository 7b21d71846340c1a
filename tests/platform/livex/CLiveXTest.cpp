/*
 * Checks CLiveX against the process-wide ControlRegistry. Without a registered factory no control
 * is created, and calls answer false or 0. With a factory for FakeLiveXControl, calls are
 * forwarded to the fake in order, and events the fake raises come back as controlEvent signals.
 * State given to CreateControl reaches the control, and a control that refuses it leaves none.
 * Each test unregisters its factory because the registry outlives the test.
 */
#include "platform/livex/CLiveX.h"
#include "platform/livex/ControlRegistry.h"
#include "platform/livex/LiveXIds.h"

#include "FakeLiveXControl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::livex;

namespace {

TEST(CLiveXTest, UnregisteredClassCannotBeCreated)
{
    // This holds only while no earlier test has left CLSID_LiveX registered.
    EXPECT_FALSE(ControlRegistry::Instance().IsRegistered(CLSID_LiveX));
    CLiveX liveX;
    EXPECT_FALSE(liveX.CreateControl(CLSID_LiveX));
    EXPECT_FALSE(liveX.HasControl());
    EXPECT_EQ(liveX.GetCurrentCam(), 0);
    EXPECT_FALSE(liveX.Disconnect());
}

TEST(CLiveXTest, RegisteredControlForwardsCallsAndEvents)
{
    FakeLiveXControl* fake = nullptr;
    // The factory hands the test a raw pointer to the control that CLiveX owns, so the test can
    // read and set it.
    ControlRegistry::Instance().Register(CLSID_LiveX, [&fake] {
        auto control = std::make_unique<FakeLiveXControl>();
        fake = control.get();
        return control;
    });
    {
        CLiveX liveX;
        ASSERT_TRUE(liveX.CreateControl(CLSID_LiveX));
        ASSERT_NE(fake, nullptr);
        fake->currentCam = 3;
        std::vector<int> events;
        QObject::connect(&liveX, &CLiveX::controlEvent, [&](int dispid) { events.push_back(dispid); });

        EXPECT_EQ(liveX.GetCurrentCam(), 3);
        EXPECT_TRUE(liveX.ChangeCam(0));
        EXPECT_TRUE(liveX.SnapShotToFile(QString()));
        EXPECT_TRUE(liveX.Disconnect());
        EXPECT_EQ(fake->calls, (QStringList{"GetCurrentCam", "ChangeCam 0", "SnapShotToFile ", "Disconnect"}));

        fake->raise(DISPID_OnConnected);
        fake->raise(DISPID_OnChangeCam);
        // The signal passes each raised dispid through, in the order raised.
        EXPECT_EQ(events, (std::vector<int>{2, 22}));
    }
    ControlRegistry::Instance().Unregister(CLSID_LiveX);
    EXPECT_FALSE(ControlRegistry::Instance().IsRegistered(CLSID_LiveX));
    EXPECT_EQ(ControlRegistry::Instance().Create(CLSID_LiveX), nullptr);
}

TEST(CLiveXTest, TheControlStartsFromItsStoredStateOrIsNotCreated)
{
    bool refuse = false;
    FakeLiveXControl* fake = nullptr;
    ControlRegistry::Instance().Register(CLSID_LiveX, [&] {
        auto control = std::make_unique<FakeLiveXControl>();
        control->refuseState = refuse;
        fake = control.get();
        return control;
    });
    {
        CLiveX liveX;
        const QByteArray state = QByteArrayLiteral("{\"connection\":\"LAN\"}");
        ASSERT_TRUE(liveX.CreateControl(CLSID_LiveX, state));
        EXPECT_TRUE(liveX.HasControl());
        EXPECT_EQ(fake->state, state);
        // The factory reads refuse at every creation, so only the next CreateControl is refused.
        refuse = true;
        EXPECT_FALSE(liveX.CreateControl(CLSID_LiveX, state));
        // A failed re-creation also drops the control created before, so later calls answer false.
        EXPECT_FALSE(liveX.HasControl());
        EXPECT_FALSE(liveX.Disconnect());
    }
    ControlRegistry::Instance().Unregister(CLSID_LiveX);
}

} // namespace
