// The hidden host of the live-video control, on dialog template 1145.
#pragma once

#include "platform/framework/CDialog.h"
#include "platform/livex/CLiveX.h"

#include <QString>

class CD_LiveX : public platform::framework::CDialog
{
    Q_OBJECT

public:
    static constexpr int IDC_LIVEX = 10209;

    explicit CD_LiveX(QWidget* parent = nullptr);
    ~CD_LiveX() override;

    // Creates the window modeless, hidden; false when the template is missing or the control
    // cannot be created (its class is not registered).
    bool Create(QWidget* parent = nullptr);

    platform::livex::CLiveX m_liveX;
    bool m_bChangeCamPending = false;
    bool m_bCamChanged = false;
    short m_nCurCam = 0;
    bool m_bDisconnectRequested = false;
    short m_nTimerTicks = 0;
    bool m_bWaitPlay = false;

protected:
    QWidget* CreateControl(const platform::resources::DialogControl& control, QWidget* parent) override;
};

// Inputs and state of the host, shared with the rest of the program.
extern QString g_strSnapshotPath;
extern int g_nLiveXCamera;
extern bool g_bLiveXDisconnected;
