// The hidden host of the live-video control, on dialog template 1145: answers the control's events.
#pragma once

#include "platform/framework/CDialog.h"
#include "platform/livex/CLiveX.h"

#include <QBasicTimer>
#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <functional>

// The host's debugger output.
Q_DECLARE_LOGGING_CATEGORY(lcLiveX)

// Everything runs on the thread that made the dialog: the control raises its events there, and the
// sleeps below hold that thread up, so no event can arrive during them.
class CD_LiveX : public platform::framework::CDialog
{
    Q_OBJECT

public:
    static constexpr int IDC_LIVEX = 10209;

    explicit CD_LiveX(QWidget* parent = nullptr);
    ~CD_LiveX() override;

    // Creates the window modeless, hidden; false when the template is missing or the control
    // cannot be created (its class is not registered, or it refuses its stored state). A window
    // without its control is not initialised.
    bool Create(QWidget* parent = nullptr);

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;

    // Asks the control to disconnect, every 5 s, until the link is reported down.
    void DisconnectAndWait();

    // Event sink of control 10209, by dispatch id: 2, 22, 1, 6, 3, 19, 7.
    void OnConnected();
    void OnChangeCam();
    void OnChangeCamErr();
    void OnPlayOK();
    void OnDisconnected();
    void OnCntConnect();
    void OnPlayError();
    // Message map: WM_TIMER.
    void OnTimer(unsigned nIDEvent);

    bool IsTimerRunning() const { return m_timer.isActive(); } // timer 0

    platform::livex::CLiveX m_liveX;
    bool m_bChangeCamPending = false;
    bool m_bCamChanged = false;
    short m_nCurCam = 0;
    bool m_bDisconnectRequested = false;
    short m_nTimerTicks = 0;
    bool m_bWaitPlay = false;

protected:
    QWidget* CreateControl(const platform::resources::DialogControl& control, QWidget* parent) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ConnectEventSink();
    void OnControlEvent(int dispid);
    // The disconnect rule: at most one request until the link is reported down.
    void RequestDisconnect(const char* text);
    void TakeSnapShot();
    QString PlayErrorText() const;

    QBasicTimer m_timer;              // timer 0
    QWidget* m_pControlWnd = nullptr; // the control's place in the dialog
};

// Inputs and state of the host. Nothing assigns the camera or the path. The flag is written on the
// host's thread only and is never set back to false; WaitLiveXDisconnected reads it from the thread
// that waits, so it is atomic.
extern QString g_strSnapshotPath;
extern int g_nLiveXCamera;
extern std::atomic<bool> g_bLiveXDisconnected;

// Waits up to about 10 s, in sleeps of 100 ms, for the link to be reported down.
void WaitLiveXDisconnected();

// Test seam: the plain sleep of the host (milliseconds); an empty function restores the real one.
using LiveXSleepHook = std::function<void(int milliseconds)>;
LiveXSleepHook SetLiveXSleepForTesting(LiveXSleepHook hook);
