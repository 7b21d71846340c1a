// The live-video host as the shell sees it; the camera subsystem supplies it.
#pragma once

class QWidget;

class ILiveVideoHost
{
public:
    virtual ~ILiveVideoHost() = default;

    // Creates the host window hidden, under parent; false when its control cannot be created.
    virtual bool Create(QWidget* parent) = 0;
    // Ends the host window; called before its parent goes.
    virtual void Destroy() = 0;
};
