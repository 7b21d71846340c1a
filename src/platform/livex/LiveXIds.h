// Class id and dispatch ids of the live-video control.
#pragma once

#include <QUuid>

namespace platform::livex {

inline const QUuid CLSID_LiveX{QStringLiteral("{8D58D690-6B71-4EE8-85AD-006DB0287BF1}")};

// Property and methods.
inline constexpr int DISPID_GetCurrentCam = 12;
inline constexpr int DISPID_ChangeCam = 20;
inline constexpr int DISPID_Disconnect = 90;
inline constexpr int DISPID_SnapShotToFile = 92;

// Events.
inline constexpr int DISPID_OnChangeCamErr = 1;
inline constexpr int DISPID_OnConnected = 2;
inline constexpr int DISPID_OnDisconnected = 3;
inline constexpr int DISPID_OnPlayOK = 6;
inline constexpr int DISPID_OnPlayError = 7;
inline constexpr int DISPID_OnCntConnect = 19;
inline constexpr int DISPID_OnChangeCam = 22;

} // namespace platform::livex
