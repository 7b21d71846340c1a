// Holds the one live-video host. The dialog is made on first use, after the application object
// exists, and must be released before the application object ends.
#pragma once

#include "app/LiveVideoHost.h"
#include "cameras/CD_LiveX.h"

#include <memory>

class LiveXHost
{
public:
    CD_LiveX* operator->() { return &get(); }
    CD_LiveX& get();
    bool exists() const { return m_dialog != nullptr; }
    void reset() { m_dialog.reset(); }

private:
    std::unique_ptr<CD_LiveX> m_dialog;
};

extern LiveXHost g_dlgLiveX;

// The shell's view of g_dlgLiveX: created hidden at start-up, released with the main window.
std::unique_ptr<ILiveVideoHost> CreateLiveXVideoHost();
