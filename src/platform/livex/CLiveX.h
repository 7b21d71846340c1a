// Wrapper of the live-video control: creates it by class id and forwards calls and events.
#pragma once

#include "platform/livex/ILiveXControl.h"

#include <QObject>
#include <QUuid>

#include <memory>

namespace platform::livex {

class CLiveX : public QObject
{
    Q_OBJECT

public:
    explicit CLiveX(QObject* parent = nullptr);
    ~CLiveX() override;

    // Creates the control from the registry and hands it its stored state; false when the class is
    // not registered or the control refuses the state.
    bool CreateControl(const QUuid& clsid, const QByteArray& state = {});
    void DestroyControl();
    bool HasControl() const { return m_control != nullptr; }

    // The control's operations; without a control they return 0 / false.
    short GetCurrentCam();
    bool ChangeCam(short camera);
    bool Disconnect();
    bool SnapShotToFile(const QString& path);

signals:
    // An event of the control, by dispatch id.
    void controlEvent(int dispid);

private:
    std::unique_ptr<ILiveXControl> m_control;
};

} // namespace platform::livex
