// The interface of a live-video control: its property, its methods and its events.
#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace platform::livex {

class ILiveXControl
{
public:
    using EventSink = std::function<void(int dispid)>;

    virtual ~ILiveXControl();

    // Reads the stored state that its place in a dialog template holds, once, before any other
    // call; the form is the control's own. False when the control cannot start from it.
    virtual bool Load(QIODevice& stream) = 0;

    virtual short GetCurrentCam() = 0;
    virtual bool ChangeCam(short camera) = 0;
    virtual bool Disconnect() = 0;
    virtual bool SnapShotToFile(const QString& path) = 0;

    // The host receives the control's events here, by dispatch id.
    void SetEventSink(EventSink sink) { m_sink = std::move(sink); }

protected:
    // Raises an event on the calling thread; nothing happens without a sink.
    void FireEvent(int dispid) const
    {
        if (m_sink)
            m_sink(dispid);
    }

private:
    EventSink m_sink;
};

} // namespace platform::livex
