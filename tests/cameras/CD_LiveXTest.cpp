/*
 * Tests CD_LiveX, the widget that hosts the LiveX control. A factory registered for CLSID_LiveX
 * yields a FakeLiveXControl, the tests raise its events in sequence, and they check the calls the
 * host makes on the control, its trace lines, the sleeps it asks for and its flags. The Host
 * fixture resets the shared globals g_nLiveXCamera, g_strSnapshotPath and g_bLiveXDisconnected,
 * captures the quorvanel.livex log category, and replaces the host's sleep with a recorder so
 * waits return at once. Event order matters throughout. OnConnected starts the timer and may ask
 * for a camera change. OnPlayOK or OnChangeCam takes the snapshot. Error events ask for one
 * disconnect until OnDisconnected clears the request. The plain CD_LiveX tests cover failed
 * creation, the global g_dlgLiveX and the ILiveVideoHost made by CreateLiveXVideoHost.
 */
#include "cameras/CD_LiveX.h"
#include "cameras/LiveXHost.h"

#include "FakeLiveXControl.h"
#include "LogCapture.h"
#include "app/LiveVideoHost.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/livex/ControlRegistry.h"
#include "platform/livex/LiveXIds.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace platform::livex;

namespace {

// A host with the fake control created from template 1145, initialised, and its output recorded.
class Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals are reset because the host reads and writes them, and a previous test may
        // leave values behind.
        g_nLiveXCamera = 0;
        g_strSnapshotPath.clear();
        g_bLiveXDisconnected = false;
        // The factory copies m_currentCam into each new control and keeps a raw pointer to it in
        // m_fake. The control itself is handed to the host.
        ControlRegistry::Instance().Register(CLSID_LiveX, [this] {
            auto control = std::make_unique<FakeLiveXControl>();
            control->currentCam = m_currentCam;
            m_fake = control.get();
            return control;
        });
        // The capture is made before any host so TakeTrace sees every line from creation on.
        m_log.emplace();
        // Sleeps are recorded in milliseconds and not performed, which makes the host's waits
        // immediate.
        SetLiveXSleepForTesting([this](int ms) { m_sleeps << ms; });
    }
    void TearDown() override
    {
        // The host is destroyed before the factory is unregistered. g_bLiveXDisconnected is
        // cleared because Create sets it, as the first Host test shows.
        SetLiveXSleepForTesting({});
        m_log.reset();
        m_host.reset();
        ControlRegistry::Instance().Unregister(CLSID_LiveX);
        g_bLiveXDisconnected = false;
    }

    // Creates the host as start-up does; the control shows camera `currentCam`.
    void Start(short currentCam)
    {
        // This is set before Create because the registered factory reads it when the control is
        // made.
        m_currentCam = currentCam;
        m_host = std::make_unique<CD_LiveX>();
        ASSERT_TRUE(m_host->Create(&m_frame));
        ASSERT_NE(m_fake, nullptr);
        // Calls and trace lines from creation are discarded, so each test sees only what its own
        // events cause.
        m_fake->calls.clear();
        TakeTrace();
    }
    // Raises the events in order, as the control would.
    void Raise(std::initializer_list<int> events)
    {
        for (int dispid : events)
            m_fake->raise(dispid);
    }
    // Returns the control's recorded calls and empties the list.
    QStringList TakeCalls() { return std::exchange(m_fake->calls, {}); }
    // The host's debugger output since the last take, line by line.
    QStringList TakeTrace()
    {
        // The capture keeps every message, so m_traceTaken counts those already returned and mid
        // yields only the newer ones. For example, with 5 messages and 3 taken, it returns the
        // last 2 and sets m_traceTaken to 5.
        const QStringList trace = m_log->messages("quorvanel.livex");
        return trace.mid(std::exchange(m_traceTaken, trace.size()));
    }

    QWidget m_frame;
    // The camera number the next control reports. The host's m_nCurCam is one less: Start(1) gives
    // 0 and Start(3) gives 2.
    short m_currentCam = 1;
    // Points into the control the host owns, so it is only valid while m_host lives.
    FakeLiveXControl* m_fake = nullptr;
    std::unique_ptr<CD_LiveX> m_host;
    std::optional<testsupport::LogCapture> m_log;
    qsizetype m_traceTaken = 0;
    QList<int> m_sleeps;
};

TEST_F(Host, InitialisationMarksTheLinkDownAndTakesTheCameraFromTheControl)
{
    Start(1);
    // Create itself sets the link-down flag, before any connection is made.
    EXPECT_TRUE(g_bLiveXDisconnected);
    EXPECT_EQ(m_host->m_nCurCam, 0);
    EXPECT_FALSE(m_host->isVisible());
    EXPECT_EQ(m_host->parentWidget(), &m_frame);
    // The control started from the stored state of its place in template 1145.
    const QJsonObject state = QJsonDocument::fromJson(m_fake->state).object();
    EXPECT_EQ(state.value("extent").toVariant().toList(), (QVariantList{6085, 2963}));
    EXPECT_EQ(state.value("ports").toVariant().toList(), (QVariantList{4550, 5550, 6550}));
    EXPECT_EQ(state.value("connection").toString(), QStringLiteral("LAN"));
    EXPECT_EQ(state.value("picture").toVariant().toList(), (QVariantList{320, 240}));
    EXPECT_FALSE(state.value("server").toString().isEmpty());
}

TEST_F(Host, TheWantedCameraShownAlreadyNeedsNoChangeAndPlayTakesTheSnapshot)
{
    Start(1);
    Raise({DISPID_OnConnected});
    // Camera 0 is already current, so OnConnected issues no ChangeCam and leaves no change
    // pending, while it starts the timer and begins waiting for play.
    EXPECT_TRUE(TakeCalls().isEmpty());
    EXPECT_TRUE(m_host->IsTimerRunning());
    EXPECT_TRUE(m_host->m_bWaitPlay);
    EXPECT_FALSE(m_host->m_bChangeCamPending);
    EXPECT_EQ(TakeTrace(), QStringList{"!!!!Konekcija uspostavljena, trenutna kamera 0"});

    // With no change pending, OnPlayOK asks for one 1000 ms sleep, takes the snapshot itself and
    // clears m_bWaitPlay.
    Raise({DISPID_OnPlayOK});
    // The snapshot goes to the empty path, as nothing assigns one.
    EXPECT_EQ(TakeCalls(), QStringList{"SnapShotToFile "});
    EXPECT_EQ(TakeTrace(), (QStringList{"####Play OK", "SnapShotToFile "}));
    EXPECT_EQ(m_sleeps, QList<int>{1000});
    EXPECT_FALSE(m_host->m_bWaitPlay);
}

TEST_F(Host, ACameraChangeTakesItsSnapshotWhenDoneAndIgnoresPlayErrorsMeanwhile)
{
    Start(3);
    EXPECT_EQ(m_host->m_nCurCam, 2);
    // Start(3) leaves m_nCurCam at 2. OnConnected sets it to 0, asks the control for camera 0 and
    // marks the change pending.
    Raise({DISPID_OnConnected});
    EXPECT_EQ(m_host->m_nCurCam, 0);
    EXPECT_TRUE(m_host->m_bChangeCamPending);
    EXPECT_EQ(TakeCalls(), QStringList{"ChangeCam 0"});
    TakeTrace();

    // While the change is pending, OnPlayOK is traced but takes no snapshot, and OnPlayError
    // neither traces nor asks for a disconnect.
    Raise({DISPID_OnPlayOK, DISPID_OnPlayError});
    EXPECT_TRUE(TakeCalls().isEmpty()) << "no snapshot while the change is pending, the play error ignored";
    EXPECT_EQ(TakeTrace(), QStringList{"####Play OK"});
    EXPECT_FALSE(m_host->m_bDisconnectRequested);

    // With a change pending, OnChangeCam takes the snapshot after a 1000 ms sleep, then asks for a
    // disconnect, ending the pending state and marking the camera changed.
    Raise({DISPID_OnChangeCam});
    EXPECT_EQ(TakeCalls(), (QStringList{"SnapShotToFile ", "Disconnect"}));
    EXPECT_EQ(TakeTrace(), (QStringList{"!!!!Izabrana kamera 0", "SnapShotToFile ", "OnChangeCam trazi diskonekciju"}));
    EXPECT_FALSE(m_host->m_bChangeCamPending);
    EXPECT_TRUE(m_host->m_bCamChanged);
    EXPECT_TRUE(m_host->m_bDisconnectRequested);
    EXPECT_EQ(m_sleeps, QList<int>{1000});

    // Once the change is done a play error counts again, but the request stands already.
    Raise({DISPID_OnPlayError});
    EXPECT_TRUE(TakeCalls().isEmpty());
    EXPECT_EQ(TakeTrace(), QStringList{"####Play ERROR"});
}

TEST_F(Host, ACameraChangedEventWithoutAPendingChangeDoesNothing)
{
    Start(1);
    Raise({DISPID_OnConnected});
    TakeCalls();
    TakeTrace();
    // Without a pending change, repeated OnChangeCam events take no snapshot, trace nothing and
    // sleep for nothing.
    Raise({DISPID_OnChangeCam, DISPID_OnChangeCam});
    EXPECT_TRUE(TakeCalls().isEmpty());
    EXPECT_TRUE(TakeTrace().isEmpty());
    EXPECT_FALSE(m_host->m_bCamChanged);
    EXPECT_TRUE(m_sleeps.isEmpty());
}

TEST_F(Host, ErrorEventsAskForOneDisconnectUntilTheLinkIsDown)
{
    Start(1);
    Raise({DISPID_OnConnected});
    TakeCalls();
    TakeTrace();
    // The first error calls Disconnect and sets the request flag. The OnCntConnect after it is
    // silent, OnPlayError traces only its own line, and the second OnChangeCamErr is silent too.
    // The result is one Disconnect and two trace lines.
    Raise({DISPID_OnChangeCamErr, DISPID_OnCntConnect, DISPID_OnPlayError, DISPID_OnChangeCamErr});
    EXPECT_EQ(TakeCalls(), QStringList{"Disconnect"});
    EXPECT_EQ(TakeTrace(), (QStringList{"OnChangeCamErr trazi diskonekciju", "####Play ERROR"}));

    // OnDisconnected stops the timer and clears the request, so the next error may ask again.
    Raise({DISPID_OnDisconnected});
    EXPECT_FALSE(m_host->IsTimerRunning());
    EXPECT_FALSE(m_host->m_bDisconnectRequested);
    EXPECT_EQ(TakeTrace(), QStringList{"!!!!Diskonektujem se sa GV servera"});

    struct Case
    {
        int dispid;
        const char* text;
    };
    // Each error asks once more after the link is down. The OnDisconnected between cases clears
    // the request each time.
    for (const Case c : {Case{DISPID_OnCntConnect, "OnCntConnect trazi diskonekciju"},
                         Case{DISPID_OnChangeCamErr, "OnChangeCamErr trazi diskonekciju"}}) {
        SCOPED_TRACE(c.text);
        Raise({c.dispid});
        EXPECT_EQ(TakeCalls(), QStringList{"Disconnect"});
        EXPECT_EQ(TakeTrace(), QStringList{QString::fromLatin1(c.text)});
        Raise({DISPID_OnDisconnected});
        TakeTrace();
    }
    // With no request standing, a play error both traces itself and traces its disconnect request.
    Raise({DISPID_OnPlayError});
    EXPECT_EQ(TakeTrace(), (QStringList{"####Play ERROR", "Play ERROR trazi diskonekciju"}));
}

TEST_F(Host, AControlThatReportsTheLinkDownInsideDisconnectLeavesTheRuleClear)
{
    Start(1);
    // The fake raises OnDisconnected from within Disconnect. The flag ends cleared only if the
    // host sets it before calling Disconnect, not after. The second OnCntConnect then asks again.
    m_fake->onDisconnect = [](FakeLiveXControl& control) { control.raise(DISPID_OnDisconnected); };
    Raise({DISPID_OnConnected, DISPID_OnCntConnect});
    EXPECT_FALSE(m_host->m_bDisconnectRequested);
    EXPECT_FALSE(m_host->IsTimerRunning());
    TakeCalls();
    Raise({DISPID_OnCntConnect});
    EXPECT_EQ(TakeCalls(), QStringList{"Disconnect"});
}

TEST_F(Host, TheTimerAsksForTheDisconnectFromItsFifthTickUntilTheLinkIsDown)
{
    Start(1);
    Raise({DISPID_OnConnected, DISPID_OnPlayOK});
    TakeCalls();
    TakeTrace();
    // The link-down flag stands from the initialisation on, so the first four ticks only go on.
    for (int tick = 1; tick <= 4; ++tick) {
        SCOPED_TRACE(tick);
        m_host->OnTimer(0);
        EXPECT_TRUE(TakeCalls().isEmpty());
        EXPECT_EQ(TakeTrace(), (QStringList{"Pokusavam diskonekciju...", "Nastavljam tajmer..."}));
    }
    for (int tick = 5; tick <= 7; ++tick) {
        SCOPED_TRACE(tick);
        m_host->OnTimer(0);
        EXPECT_EQ(TakeCalls(), QStringList{"Disconnect"});
        EXPECT_EQ(TakeTrace(), QStringList{"Pokusavam diskonekciju..."});
    }
    EXPECT_FALSE(m_host->m_bDisconnectRequested) << "the timer does not use the disconnect rule";
    Raise({DISPID_OnDisconnected});
    // OnDisconnected resets the tick count to 0 and stops the timer.
    EXPECT_EQ(m_host->m_nTimerTicks, 0);
    EXPECT_FALSE(m_host->IsTimerRunning());
}

TEST_F(Host, AConnectionDoesNotResetTheTickCount)
{
    Start(1);
    Raise({DISPID_OnConnected});
    for (int tick = 0; tick < 3; ++tick)
        m_host->OnTimer(0);
    // The second connection keeps the count at 3, so the next call (tick 4) still only continues
    // and tick 5 calls Disconnect.
    Raise({DISPID_OnConnected});
    EXPECT_EQ(m_host->m_nTimerTicks, 3);
    TakeCalls();
    m_host->OnTimer(0);
    EXPECT_TRUE(TakeCalls().isEmpty());
    m_host->OnTimer(0);
    EXPECT_EQ(TakeCalls(), QStringList{"Disconnect"});
}

TEST_F(Host, TimerZeroTicksEverySecondOnTheEventLoop)
{
    Start(1);
    Raise({DISPID_OnConnected});
    // A real event loop runs for 1.5 s so the host's one-second timer fires once.
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(m_host->m_nTimerTicks, 1);
    // A second connection starts the timer over: no tick within the next 700 ms.
    Raise({DISPID_OnConnected});
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
    // Had the first timer kept running, its second tick would land at about 2 s, inside this 700
    // ms window, and the count would be 2.
    EXPECT_EQ(m_host->m_nTimerTicks, 1);
}

TEST_F(Host, WaitingForTheLinkDown)
{
    // Before any initialisation: 100 tests of the flag, 99 sleeps of 100 ms.
    WaitLiveXDisconnected();
    // QList<int>(99, 100) builds 99 entries, each equal to 100.
    EXPECT_EQ(m_sleeps, QList<int>(99, 100));
    m_sleeps.clear();

    Start(1);
    // After Create the flag is set, so both waits return at once, without sleeping or calling the
    // control.
    WaitLiveXDisconnected();
    m_host->DisconnectAndWait();
    EXPECT_TRUE(m_sleeps.isEmpty());
    EXPECT_TRUE(TakeCalls().isEmpty());

    // With the link up, the control is asked every 5 s until it reports the link down.
    g_bLiveXDisconnected = false;
    int disconnects = 0;
    // The fake reports the link down only on the second Disconnect, which gives two Disconnect
    // calls and two 5000 ms sleeps before the host sees the flag.
    m_fake->onDisconnect = [&](FakeLiveXControl& control) {
        if (++disconnects == 2)
            control.raise(DISPID_OnDisconnected);
    };
    m_host->DisconnectAndWait();
    EXPECT_EQ(TakeCalls(), (QStringList{"Disconnect", "Disconnect"}));
    EXPECT_EQ(m_sleeps, (QList<int>{5000, 5000}));
    EXPECT_EQ(TakeTrace(), (QStringList{"Pokusavam diskonekciju...", "Pokusavam diskonekciju...",
                                        "!!!!Diskonektujem se sa GV servera"}));
}

TEST_F(Host, AWaiterOnAnotherThreadSeesTheLinkGoDown)
{
    Start(1);
    g_bLiveXDisconnected = false;
    std::atomic<int> sleeps{0};
    // Each sleep really pauses 20 ms so the waiter is still looping when the event arrives.
    SetLiveXSleepForTesting([&](int) {
        ++sleeps;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    std::atomic<bool> bReturned{false};
    std::thread waiter([&] {
        WaitLiveXDisconnected();
        bReturned = true;
    });
    // Waits until the waiter has slept three times, so the flag changes during the wait rather
    // than before it starts.
    while (sleeps < 3)
        std::this_thread::yield();
    Raise({DISPID_OnDisconnected}); // on the host's thread
    waiter.join();
    EXPECT_TRUE(bReturned);
    // Fewer than 99 sleeps shows the loop ended on the flag rather than by running out of tries.
    EXPECT_LT(sleeps.load(), 99) << "the waiter never saw the flag";
}

TEST_F(Host, APlayErrorIsLoggedWithTheServerOfTheStoredState)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The log file name is relative, so the test runs in a temporary directory, restores the
    // previous path afterwards and opens the file from there.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Start(1);
    // Without a log thread the text is dropped.
    Raise({DISPID_OnPlayError});
    theApp.m_pLogThread = CTH_Log::Start();
    ASSERT_NE(theApp.m_pLogThread, nullptr);
    // OnDisconnected first clears any request left by the earlier error, so this play error takes
    // the logging path again.
    Raise({DISPID_OnDisconnected, DISPID_OnPlayError});
    theApp.m_pLogThread->Stop();
    const QString fileName = theApp.m_pLogThread->FileName();
    theApp.m_pLogThread.reset();
    QDir::setCurrent(previous);

    QFile log(QDir(dir.path()).absoluteFilePath(fileName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << fileName.toStdString();
    const QString text = QString::fromUtf8(log.readAll());
    // Exactly one line, so the error raised while no log thread existed left nothing in the file.
    EXPECT_EQ(text.count(QStringLiteral("Error getting photo from GV server 127.0.0.1")), 1) << text.toStdString();
}

TEST(CD_LiveXTest, CreateFailsWithoutARegisteredControl)
{
    // No factory is registered at this point, since this plain TEST has no fixture and the other
    // tests unregister theirs.
    ASSERT_FALSE(ControlRegistry::Instance().IsRegistered(CLSID_LiveX));
    // Setting the flag false first means that a false value after Create shows initialisation was
    // never reached.
    g_bLiveXDisconnected = false;
    QWidget frame;
    CD_LiveX host;
    EXPECT_FALSE(host.Create(&frame));
    EXPECT_FALSE(host.m_liveX.HasControl());
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(g_bLiveXDisconnected) << "a host without its control is not initialised";
    // The shell's view of it: start-up then logs its warning.
    EXPECT_FALSE(CreateLiveXVideoHost()->Create(&frame));
}

TEST(CD_LiveXTest, AControlThatRefusesItsStoredStateFailsTheCreation)
{
    // The fake refuses the stored state and Create reports that as failure. The inner scope
    // destroys the host before the factory is unregistered.
    ControlRegistry::Instance().Register(CLSID_LiveX, [] {
        auto control = std::make_unique<FakeLiveXControl>();
        control->refuseState = true;
        return control;
    });
    QWidget frame;
    {
        CD_LiveX host;
        EXPECT_FALSE(host.Create(&frame));
    }
    ControlRegistry::Instance().Unregister(CLSID_LiveX);
}

TEST(CD_LiveXTest, GlobalHostIsMadeUnderItsOwnerWhenCreated)
{
    EXPECT_FALSE(g_dlgLiveX.exists());
    QWidget frame;
    // With no control registered, Create fails, yet g_dlgLiveX has already made its host under
    // frame. reset destroys that host and removes it from frame's children.
    EXPECT_FALSE(g_dlgLiveX.Create(&frame));
    ASSERT_TRUE(g_dlgLiveX.exists());
    EXPECT_EQ(g_dlgLiveX->parentWidget(), &frame);
    g_dlgLiveX.reset();
    EXPECT_FALSE(g_dlgLiveX.exists());
    EXPECT_TRUE(frame.children().isEmpty());
    // The failed Create left the camera number and snapshot path at their reset values.
    EXPECT_EQ(g_nLiveXCamera, 0);
    EXPECT_TRUE(g_strSnapshotPath.isEmpty());
}

TEST(CD_LiveXTest, AFrameThatEndsFirstTakesTheHostWithItAndLeavesNothingToEnd)
{
    ControlRegistry::Instance().Register(CLSID_LiveX, [] { return std::make_unique<FakeLiveXControl>(); });
    {
        auto* frame = new QWidget;
        std::unique_ptr<ILiveVideoHost> host = CreateLiveXVideoHost();
        ASSERT_TRUE(host->Create(frame));
        // A QPointer clears itself when the object it tracks is deleted, so it can show that
        // deleting the frame destroyed the host widget.
        const QPointer<CD_LiveX> dialog = g_dlgLiveX.operator->();
        ASSERT_FALSE(dialog.isNull());
        // Without the shell's Destroy first.
        delete frame;
        EXPECT_TRUE(dialog.isNull());
        // g_dlgLiveX reports no host once its widget is gone, so the later Destroy finds nothing
        // to end.
        EXPECT_FALSE(g_dlgLiveX.exists());
        host->Destroy();
    }
    EXPECT_FALSE(g_dlgLiveX.exists());
    ControlRegistry::Instance().Unregister(CLSID_LiveX);
}

TEST(CD_LiveXTest, TheShellsHostIsCreatedHiddenWithARegisteredControl)
{
    ControlRegistry::Instance().Register(CLSID_LiveX, [] { return std::make_unique<FakeLiveXControl>(); });
    QWidget frame;
    // The frame is shown, so a hidden host shows that Create does not show it along with its
    // parent.
    frame.show();
    {
        std::unique_ptr<ILiveVideoHost> host = CreateLiveXVideoHost();
        EXPECT_TRUE(host->Create(&frame));
        ASSERT_TRUE(g_dlgLiveX.exists());
        EXPECT_FALSE(g_dlgLiveX->isVisible());
        EXPECT_EQ(g_dlgLiveX->parentWidget(), &frame);
        host->Destroy();
        EXPECT_FALSE(g_dlgLiveX.exists());
    }
    ControlRegistry::Instance().Unregister(CLSID_LiveX);
}

} // namespace
