#include "app/C_MainFrame.h"

#include "ResourceIds.h"
#include "app/DllVersion.h"
#include "app/ProgramNotifier.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CommandRouter.h"
#include "platform/framework/MenuBuilder.h"
#include "platform/framework/ToolBarBuilder.h"
#include "platform/resources/ResourceModule.h"
#include "platform/shell/SplashWnd.h"
#include "platform/shell/WindowPlacementWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

using namespace platform::framework;
using platform::profile::WindowPlacement;
using platform::resources::ResourceModule;
using platform::shell::CSplashWnd;
using platform::shell::CSystemTray;

namespace {

// The placement is restored on the first show of the process only.
bool g_bFirstShow = true;
bool g_bTrayForced = false;

constexpr unsigned kTrayIconId = ids::IDR_TRAY;
const QColor kMagenta(255, 0, 255);

const QString kBars = QLatin1String(settings::kQNBars);

// Image index of a strip of 16 x 16 images, the transparent colour cut away.
QPixmap CutImage(const QImage& strip, int index, QColor transparent)
{
    constexpr int kSize = 16;
    if (strip.isNull() || (index + 1) * kSize > strip.width())
        return {};
    QImage image =
        strip.copy(index * kSize, 0, kSize, qMin(kSize, strip.height())).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (transparent.rgb() & 0xFFFFFF))
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}

bool IsMinimizedShowCommand(int showCmd)
{
    using namespace platform::profile;
    return showCmd == SW_SHOWMINIMIZED || showCmd == SW_MINIMIZE || showCmd == SW_SHOWMINNOACTIVE;
}

} // namespace

C_MainFrame::C_MainFrame()
{
    setAcceptDrops(true);
    AddCommand(ids::ID_SHOW_MAINWINDOW, this, &C_MainFrame::OnShowMainWindow);
    AddUpdateCommandUI(ids::ID_VIEW_PREVIEW, this, &C_MainFrame::OnUpdateViewPreview);
}

C_MainFrame::~C_MainFrame()
{
    if (theApp.m_pMainWnd == this)
        theApp.m_pMainWnd = nullptr;
}

bool C_MainFrame::SetTrayPresentForTesting(bool bPresent)
{
    return std::exchange(g_bTrayForced, bPresent);
}

bool C_MainFrame::SetFirstShowForTesting(bool bFirst)
{
    return std::exchange(g_bFirstShow, bFirst);
}

int C_MainFrame::OnCreate()
{
    // The frame's own creation.
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    // Tray icon with its menu and bold default item.
    m_hTrayIcon = ResourceModule::current().icon(ids::IDI_TRAY);
    if (!CreateTray())
        return -1;
    // The activation window; without it a second start only ends.
    m_wndHidden.Create(QLatin1String(settings::kActivationWindowTitle));
    m_wndHidden.m_pMainFrame = this;
    // The notice shown when the window goes to the tray.
    CreateNotifier();
    // The menu bar holds the default menu, loaded with the frame.
    m_wndMenuBar = menuBar();
    m_wndMenuBar->setObjectName(QStringLiteral("MenuBar"));
    // Toolbar, docking on all sides, its images and caption.
    if (!CreateToolBar())
        return -1;
    // Menu items share the toolbar's actions, so they show the same images.
    // Status bar with the message pane.
    if (!CreateStatusBar())
        return -1;
    // The saved bar state, then the splash window.
    LoadBarState(kBars);
    CSplashWnd::ShowSplash(this, ResourceModule::current().bitmap(ids::IDB_SPLASH));
    return 0;
}

bool C_MainFrame::CreateTray()
{
    MenuBuilder builder(GetCommandRouter());
    QMenu* trayMenus = builder.load(ids::IDR_TRAY, this);
    m_pTrayMenu = MenuBuilder::GetSubMenu(trayMenus, 0);
    const QString tip = platform::resources::LoadStringRes(ids::AFX_IDS_APP_TITLE);
    m_bTrayIcon = m_TrayIcon.CreateTrayIcon(this, ids::WM_TRAYNOTIFY, tip, m_hTrayIcon, kTrayIconId) || g_bTrayForced;
    // A desktop without a notification area still runs the program (minimising to the task bar).
    m_TrayIcon.SetMenu(m_pTrayMenu);
    m_TrayIcon.SetDefaultMenuItem(ids::ID_SHOW_MAINWINDOW, true);
    connect(&m_TrayIcon, &CSystemTray::defaultCommandRequested, this, [this](unsigned command) {
        QTimer::singleShot(0, this, [this, command] { GetCommandRouter().execute(int(command)); });
    });
    return true;
}

void C_MainFrame::CreateNotifier()
{
    CreateProgramNotifier(m_wndNotifier, &m_wndHidden);
}

bool C_MainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_wndToolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    ToolBarBuilder builder(GetCommandRouter());
    const auto resource = ResourceModule::current().toolBar(ids::IDR_MAINFRAME);
    if (!resource || !builder.load(m_wndToolBar, ids::IDR_MAINFRAME))
        return false;
    RegisterControlBar(ids::ID_VIEW_TOOLBAR, m_wndToolBar);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    builder.setIcons(*resource, ResourceModule::current().bitmap(ids::IDB_TOOLBAR_HICOLOR), kMagenta);
    m_wndToolBar->setWindowTitle(QStringLiteral("ToolBar"));
    return true;
}

bool C_MainFrame::CreateStatusBar()
{
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(m_wndStatusBar);
    GetCommandRouter().attachStatusBar(m_wndStatusBar);
    RegisterControlBar(ids::ID_VIEW_STATUS_BAR, m_wndStatusBar);
    return true;
}

bool C_MainFrame::PreTranslateMessage(QObject* watched, QEvent* event)
{
    return CMDIFrameWnd::PreTranslateMessage(watched, event);
}

void C_MainFrame::showEvent(QShowEvent* event)
{
    CMDIFrameWnd::showEvent(event);
    OnShowWindow(true);
}

void C_MainFrame::hideEvent(QHideEvent* event)
{
    CMDIFrameWnd::hideEvent(event);
    OnShowWindow(false);
}

void C_MainFrame::OnShowWindow(bool bShow)
{
    Q_UNUSED(bShow);
    if (g_bFirstShow) {
        g_bFirstShow = false;
        const auto bytes = theApp.GetProfileBinary(settings::kSectionName, QLatin1String(settings::kQNPlacement));
        if (bytes) {
            if (auto placement = WindowPlacement::fromBytes(*bytes)) {
                // Minimised without a tray icon the task bar entry would be the only way back; the
                // window then comes up normal.
                if (!m_bTrayIcon && IsMinimizedShowCommand(placement->showCmd))
                    placement->showCmd = platform::profile::SW_SHOWNORMAL;
                platform::shell::ApplyPlacement(*placement, *this);
            }
        }
    }
    CommandRouter::CheckMenuItem(GetDefaultMenu(),
                                 theApp.m_nLanguage != 0 ? ids::ID_LANGUAGE_ENGLISH : ids::ID_LANGUAGE_SERBIAN, true);
}

bool C_MainFrame::DestroyWindow()
{
    if (m_bDestroyed)
        return false;
    WindowPlacement placement = platform::shell::CapturePlacement(*this);
    placement.length = WindowPlacement::ByteSize;
    theApp.WriteProfileBinary(settings::kSectionName, QLatin1String(settings::kQNPlacement), placement.toBytes());
    SaveBarState(kBars);
    m_bDestroyed = true;
    // The live-video host is a child of this window and ends with it.
    theApp.DestroyLiveVideoHost();
    m_TrayIcon.RemoveIcon();
    m_wndNotifier.HideNotifier();
    hide();
    if (theApp.m_pMainWnd == this)
        theApp.m_pMainWnd = nullptr;
    deleteLater();
    return true;
}

void C_MainFrame::closeEvent(QCloseEvent* event)
{
    // The close box comes from the window system; "Kraj" closes the window from the program.
    event->ignore();
    if (event->spontaneous())
        OnSysCommand(SC_CLOSE);
    else
        OnClose();
}

void C_MainFrame::OnClose()
{
    if (m_bClosing || m_bDestroyed)
        return;
    m_bClosing = true;
    if (!theApp.SaveAllModified()) {
        m_bClosing = false;
        return;
    }
    theApp.CloseAllDocuments(false);
    DestroyWindow();
    QCoreApplication::quit();
}

void C_MainFrame::changeEvent(QEvent* event)
{
    CMDIFrameWnd::changeEvent(event);
    // The minimise box arrives as a state change from the window system; one set by the program (a
    // restored placement, MinimizeToTray) is not spontaneous and never hides the window.
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() && (windowState() & Qt::WindowMinimized)
        && isVisible() && m_bTrayIcon)
        QTimer::singleShot(0, this, [this] { OnSysCommand(SC_MINIMIZE); });
}

void C_MainFrame::OnSysCommand(int nID, long lParam)
{
    Q_UNUSED(lParam);
    switch (nID & 0xFFF0) {
    case SC_MINIMIZE:
        MinimizeToTray();
        break;
    case SC_CLOSE:
        ShowProgramNotice(m_wndNotifier, platform::resources::LoadStringRes(ids::IDS_NOTIFIER_TEXT));
        MinimizeToTray();
        break;
    default:
        break;
    }
}

void C_MainFrame::MinimizeToTray()
{
    if (!(windowState() & Qt::WindowMinimized))
        setWindowState(windowState() | Qt::WindowMinimized);
    if (!isVisible())
        show();
    // Without a notification area the task bar button is the only way back.
    if (m_bTrayIcon)
        hide();
}

void C_MainFrame::OnShowMainWindow()
{
    QWidget* popup = QApplication::activeModalWidget();
    if (!popup)
        popup = this;
    if ((windowState() & Qt::WindowMinimized) || !isVisible()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    popup->raise();
    popup->activateWindow();
}

void C_MainFrame::OnUpdateViewPreview(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!theApp.m_strConnection.isEmpty());
}

long C_MainFrame::OnTrayNotify(unsigned wParam, CSystemTray::TrayEvent lParam)
{
    return m_TrayIcon.OnTrayNotification(wParam, lParam);
}

void C_MainFrame::SetToolBarImageLists()
{
    if (!m_wndToolBar)
        return;
    const auto resource = ResourceModule::current().toolBar(ids::IDR_MAINFRAME);
    if (!resource)
        return;
    QList<QAction*> buttons;
    for (int id : resource->buttons) {
        if (id != 0)
            buttons.append(GetCommandRouter().action(id));
    }
    for (QAction* button : std::as_const(buttons))
        button->setIcon(QIcon());

    if (m_imageLists.isEmpty()) {
        const ResourceModule& module = ResourceModule::current();
        m_imageLists = {module.bitmap(ids::IDB_TOOLBAR_32), module.bitmap(ids::IDB_TOOLBAR_OLD),
                        module.bitmap(ids::IDB_TOOLBAR_OLD_DISABLED)};
    }
    const bool bVersion6 = GetDllVersion(QStringLiteral("comctl32.dll")) >= (6u << 16);
    for (int i = 0; i < buttons.size(); ++i) {
        QIcon icon;
        if (bVersion6) {
            icon.addPixmap(CutImage(m_imageLists.at(0), i, kMagenta), QIcon::Normal);
        } else {
            icon.addPixmap(CutImage(m_imageLists.at(1), i, kMagenta), QIcon::Normal);
            icon.addPixmap(CutImage(m_imageLists.at(2), i, kMagenta), QIcon::Disabled);
        }
        buttons.at(i)->setIcon(icon);
    }
}

void C_MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void C_MainFrame::dropEvent(QDropEvent* event)
{
    // A dropped file opens a preview as File Open would; nothing is read from it.
    if (!theApp.m_pPreviewTemplate)
        return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            theApp.m_pPreviewTemplate->OpenDocumentFile(url.toLocalFile());
    }
    event->acceptProposedAction();
}
