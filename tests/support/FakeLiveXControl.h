// A live-video control for the tests: records the calls and raises events on request.
#pragma once

#include "platform/livex/ILiveXControl.h"

#include <QIODevice>
#include <QStringList>

#include <functional>

class FakeLiveXControl : public platform::livex::ILiveXControl
{
public:
    short currentCam = 1;
    bool refuseState = false;
    QByteArray state;
    QStringList calls;
    // Runs inside Disconnect, as a control that reports the link down at once.
    std::function<void(FakeLiveXControl&)> onDisconnect;

    bool Load(QIODevice& stream) override
    {
        state = stream.readAll();
        return !refuseState;
    }
    short GetCurrentCam() override
    {
        calls << QStringLiteral("GetCurrentCam");
        return currentCam;
    }
    bool ChangeCam(short camera) override
    {
        calls << QStringLiteral("ChangeCam %1").arg(camera);
        return true;
    }
    bool Disconnect() override
    {
        calls << QStringLiteral("Disconnect");
        if (onDisconnect)
            onDisconnect(*this);
        return true;
    }
    bool SnapShotToFile(const QString& path) override
    {
        calls << QStringLiteral("SnapShotToFile %1").arg(path);
        return true;
    }
    void raise(int dispid) const { FireEvent(dispid); }
};
