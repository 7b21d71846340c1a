/*
 * Holds at most one live-video control made through the control registry, forwards the camera and
 * snapshot calls to it, and re-emits its events as a Qt signal. Each forwarding call works without
 * a control too, returning 0 or false.
 */
#include "platform/livex/CLiveX.h"

#include "platform/livex/ControlRegistry.h"

#include <QBuffer>

namespace platform::livex {

CLiveX::CLiveX(QObject* parent) : QObject(parent)
{
}

CLiveX::~CLiveX() = default;

bool CLiveX::CreateControl(const QUuid& clsid, const QByteArray& state)
{
    // The old control goes first, so a failed call leaves none.
    DestroyControl();
    std::unique_ptr<ILiveXControl> control = ControlRegistry::Instance().Create(clsid);
    if (!control)
        return false;
    QByteArray bytes = state;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    if (!control->Load(stream))
        return false;
    m_control = std::move(control);
    m_control->SetEventSink([this](int dispid) { emit controlEvent(dispid); });
    return true;
}

void CLiveX::DestroyControl()
{
    if (m_control)
        m_control->SetEventSink({});
    m_control.reset();
}

short CLiveX::GetCurrentCam()
{
    return m_control ? m_control->GetCurrentCam() : short(0);
}

bool CLiveX::ChangeCam(short camera)
{
    return m_control && m_control->ChangeCam(camera);
}

bool CLiveX::Disconnect()
{
    return m_control && m_control->Disconnect();
}

bool CLiveX::SnapShotToFile(const QString& path)
{
    return m_control && m_control->SnapShotToFile(path);
}

} // namespace platform::livex
