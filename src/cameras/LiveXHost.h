// Points at the one live-video host. The dialog is a child of the window it is created under (the
// main frame), which owns it and ends it with itself; the pointer then reads as none.
#pragma once

#include "app/LiveVideoHost.h"
#include "cameras/CD_LiveX.h"

#include <QPointer>

#include <memory>

class LiveXHost
{
public:
    // Makes the dialog under owner and creates its window hidden; false when the window or its
    // control cannot be created. The dialog stays under its owner either way.
    bool Create(QWidget* owner);
    CD_LiveX* operator->() const { return m_dialog.data(); }
    CD_LiveX* get() const { return m_dialog.data(); }
    bool exists() const { return !m_dialog.isNull(); }
    // Ends the dialog before its owner does.
    void reset() { delete m_dialog.data(); }

private:
    QPointer<CD_LiveX> m_dialog;
};

extern LiveXHost g_dlgLiveX;

// The shell's view of g_dlgLiveX: created hidden at start-up, released with the main window.
std::unique_ptr<ILiveVideoHost> CreateLiveXVideoHost();
