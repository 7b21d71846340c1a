// The main window: MDI frame with bars, tray icon, notifier and the activation window.
#pragma once

#include "app/C_WndHidden.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/shell/SystemTray.h"
#include "platform/shell/TaskbarNotifier.h"

#include <QIcon>
#include <QImage>
#include <QList>

class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;

namespace platform::framework {
class CCmdUI;
}

class C_MainFrame final : public platform::framework::CMDIFrameWnd
{
    Q_OBJECT
public:
    static constexpr int SC_MINIMIZE = 0xF020;
    static constexpr int SC_CLOSE = 0xF060;

    C_MainFrame();
    ~C_MainFrame() override;

    int OnCreate() override;
    bool PreTranslateMessage(QObject* watched, QEvent* event) override;
    // Saves placement and bar state, then destroys the window (deleted later).
    bool DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }

    void OnShowWindow(bool bShow);
    void OnClose();
    void OnSysCommand(int nID, long lParam = 0);
    void OnShowMainWindow();
    void OnUpdateViewPreview(platform::framework::CCmdUI* pCmdUI);
    long OnTrayNotify(unsigned wParam, platform::shell::CSystemTray::TrayEvent lParam);
    void SetToolBarImageLists();

    QMenu* GetDefaultMenuHandle() const { return GetDefaultMenu(); }
    // Whether the notification area took the icon; without it the window minimises to the task bar.
    bool HasTrayIcon() const { return m_bTrayIcon; }
    QMenu* GetTrayMenu() const { return m_pTrayMenu; }

    // Test seam: stands in for a notification area where the platform has none; returns the setting
    // it replaces.
    static bool SetTrayPresentForTesting(bool bPresent);
    // Test seam: true lets the next show be the first again, which restores the placement; returns the
    // setting it replaces.
    static bool SetFirstShowForTesting(bool bFirst);

    platform::shell::CSystemTray m_TrayIcon;
    C_WndHidden m_wndHidden;
    platform::shell::CTaskbarNotifier m_wndNotifier;
    QIcon m_hTrayIcon;
    QMenuBar* m_wndMenuBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool CreateTray();
    void CreateNotifier();
    bool CreateToolBar();
    bool CreateStatusBar();
    void MinimizeToTray();

    QMenu* m_pTrayMenu = nullptr;
    bool m_bTrayIcon = false;
    bool m_bDestroyed = false;
    bool m_bClosing = false;
    // The lists of SetToolBarImageLists, built on its first call.
    QList<QImage> m_imageLists;
};
