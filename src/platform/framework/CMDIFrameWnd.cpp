/*
 * Builds the MDI main window around a QMdiArea and a CommandRouter. The router's route is a lambda
 * that is evaluated anew each time the router asks. It runs from the active child's view, through
 * its document and the child frame, to this frame and the application. LoadFrame reads the title,
 * icon, default menu and accelerators, then calls OnCreate and refreshes the command states. Each
 * child activation shows the active template's shared menu, or the default one, then rebuilds the
 * title and refreshes every command state. changeEvent puts the frame's own title back whenever Qt
 * writes another. Bar state is stored as QMainWindow's state plus a trailer that records the
 * status bar's visibility.
 */
#include "CMDIFrameWnd.h"

#include "CCmdUI.h"
#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CMultiDocTemplate.h"
#include "CView.h"
#include "CWinApp.h"
#include "CommandRouter.h"
#include "MenuBuilder.h"
#include "platform/resources/ResourceModule.h"

#include "ResourceIds.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace platform::framework {

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
    , m_router(new CommandRouter(this))
{
    // As an MDI client does, the area scrolls to children that reach past its edges.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    // The route is rebuilt at each call, so it follows whichever child is active then; a child
    // without a view or document still adds itself.
    m_router->setRoute([this] {
        QList<CCmdTarget*> route;
        if (CMDIChildWnd* child = MDIGetActive()) {
            if (CView* view = child->GetActiveView())
                route.append(view);
            if (CDocument* doc = child->GetActiveDocument())
                route.append(doc);
            route.append(child);
        }
        route.append(this);
        if (CWinApp* app = AfxGetApp())
            route.append(app);
        return route;
    });
    AddCommand(ids::ID_WINDOW_CASCADE, this, &CMDIFrameWnd::MDICascade);
    AddCommand(ids::ID_WINDOW_TILE_HORZ, this, &CMDIFrameWnd::MDITile);
    AddCommand(ids::ID_WINDOW_ARRANGE, this, &CMDIFrameWnd::MDIIconArrange);
    // Closing goes through the child's closeEvent, so SaveModified can still cancel.
    AddCommand(ids::ID_FILE_CLOSE, [this] {
        if (CMDIChildWnd* child = MDIGetActive())
            child->close();
    });
    // Window commands need an open child.
    for (int id : {ids::ID_WINDOW_CASCADE, ids::ID_WINDOW_TILE_HORZ, ids::ID_WINDOW_ARRANGE, ids::ID_FILE_CLOSE})
        AddUpdateCommandUI(id, [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnSubWindowActivated);
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // Children go first, while the frame's members still exist.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // The disconnect comes first, so the activations these deletions cause no longer reach
    // OnSubWindowActivated.
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
        delete child;
}

bool CMDIFrameWnd::LoadFrame(int resourceId)
{
    const auto& module = platform::resources::ResourceModule::current();
    // Only the first line of the string is the title: "App\nDoc" gives "App".
    m_strTitle = module.loadString(resourceId).section(QLatin1Char('\n'), 0, 0);
    const QIcon icon = module.icon(resourceId);
    if (!icon.isNull())
        setWindowIcon(icon);
    m_defaultMenu = MenuBuilder(*m_router).load(resourceId, this);
    // A missing menu fails before accelerators, shortcuts or OnCreate are set up.
    if (!m_defaultMenu)
        return false;
    m_router->loadAccelerators(resourceId);
    m_router->attachShortcuts(this);
    MenuBuilder::showInMenuBar(menuBar(), m_defaultMenu);
    m_shownMenu = m_defaultMenu;
    OnUpdateFrameTitle();
    if (OnCreate() == -1)
        return false;
    // The command states are refreshed only after OnCreate succeeds, so they include anything
    // OnCreate set up.
    m_router->updateAll();
    return true;
}

int CMDIFrameWnd::OnCreate()
{
    return 0;
}

bool CMDIFrameWnd::PreTranslateMessage(QObject*, QEvent*)
{
    return false;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    if (auto* child = qobject_cast<CMDIChildWnd*>(m_mdiArea->activeSubWindow()))
        return child;
    // Without window activation (no focus), the top child counts as active.
    const auto children = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    // The list runs from bottom to top, so reading it backwards finds the topmost visible child;
    // hidden children are skipped.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (auto* child = qobject_cast<CMDIChildWnd*>(*it); child && child->isVisible())
            return child;
    }
    return nullptr;
}

QList<CMDIChildWnd*> CMDIFrameWnd::MDIChildren() const
{
    QList<CMDIChildWnd*> children;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* child = qobject_cast<CMDIChildWnd*>(window))
            children.append(child);
    }
    return children;
}

void CMDIFrameWnd::MDICascade()
{
    m_mdiArea->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile()
{
    m_mdiArea->tileSubWindows();
}

void CMDIFrameWnd::MDIIconArrange()
{
    // Minimised children line up along the bottom of the area.
    int x = 0;
    // Only minimised children move, left to right: two of 160x30 in a 500-high viewport go to
    // (0,470) and (160,470).
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        window->move(x, m_mdiArea->viewport()->height() - size.height());
        x += size.width();
    }
}

QMenu* CMDIFrameWnd::GetTemplateMenu(CMultiDocTemplate* pTemplate)
{
    if (!pTemplate)
        return nullptr;
    // Each template's menu is built once and cached; a failed load is not cached and is tried
    // again on the next call.
    if (QMenu* menu = m_templateMenus.value(pTemplate))
        return menu;
    QMenu* menu = MenuBuilder(*m_router).load(pTemplate->GetResourceId(), this);
    if (menu)
        m_templateMenus.insert(pTemplate, menu);
    return menu;
}

void CMDIFrameWnd::OnSubWindowActivated()
{
    CMDIChildWnd* child = MDIGetActive();
    // Maximising or restoring a child changes the title's form.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        connect(window, &QMdiSubWindow::windowStateChanged, this, &CMDIFrameWnd::OnUpdateFrameTitle,
                Qt::UniqueConnection);
    QMenu* wanted = m_defaultMenu;
    if (child) {
        // A template without a menu leaves the default menu.
        if (QMenu* shared = GetTemplateMenu(child->GetDocTemplate()))
            wanted = shared;
    }
    // The menu bar is rebuilt only when the wanted menu differs from the one shown.
    if (wanted != m_shownMenu) {
        MenuBuilder::showInMenuBar(menuBar(), wanted);
        m_shownMenu = wanted;
    }
    OnUpdateFrameTitle();
    m_router->updateAll();
}

void CMDIFrameWnd::RegisterControlBar(int id, QWidget* bar)
{
    if (!bar)
        return;
    // saveState and restoreState find docks and toolbars by object name, so an unnamed bar gets
    // one from its id: 59393 gives "bar59393".
    if (bar->objectName().isEmpty())
        bar->setObjectName(QStringLiteral("bar%1").arg(id));
    // isVisibleTo the parent gives the bar's own setting, right even while the main window is
    // hidden.
    AddCommand(id, [bar] { bar->setVisible(!bar->isVisibleTo(bar->parentWidget())); });
    AddUpdateCommandUI(id, [bar](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(bar->isVisibleTo(bar->parentWidget()) ? 1 : 0);
    });
}

// The stored bar state is QMainWindow's state followed by a trailer of one flags byte and the marker
// "QNSB": QMainWindow's state holds docks and toolbars but not the status bar. A state without the
// marker (as saved before the trailer existed) is QMainWindow's state alone and leaves the status bar.
namespace {
const QByteArray kBarTrailerMarker("QNSB");
constexpr char kStatusBarVisible = 0x01;
} // namespace

void CMDIFrameWnd::LoadBarState(const QString& profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    auto state = app->GetProfileBinary(profileName, QStringLiteral("State"));
    if (!state)
        return;
    // The trailer is 5 bytes, a flags byte before the 4-byte marker: a 100-byte state saved as 105
    // bytes has its flags at index 100, and chop leaves the first 100.
    const qsizetype trailer = kBarTrailerMarker.size() + 1;
    if (state->size() >= trailer && state->endsWith(kBarTrailerMarker)) {
        const char flags = state->at(state->size() - trailer);
        // Only a status bar that is a direct child counts; without one the flags are read but not
        // applied.
        if (auto* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->setVisible(flags & kStatusBarVisible);
        state->chop(trailer);
    }
    restoreState(*state);
}

void CMDIFrameWnd::SaveBarState(const QString& profileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    QByteArray state = saveState();
    char flags = 0;
    // A frame without a status bar saves the flag as visible.
    if (auto* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); !bar || bar->isVisibleTo(this))
        flags |= kStatusBarVisible;
    state.append(flags).append(kBarTrailerMarker);
    app->WriteProfileBinary(profileName, QStringLiteral("State"), state);
}

QString CMDIFrameWnd::FrameTitle() const
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (!doc)
        return m_strTitle;
    // A maximised child shares the frame's caption, its title in brackets.
    if (child->isMaximized())
        return m_strTitle + QStringLiteral(" - [") + doc->GetTitle() + QLatin1Char(']');
    return m_strTitle + QStringLiteral(" - ") + doc->GetTitle();
}

void CMDIFrameWnd::OnUpdateFrameTitle()
{
    setWindowTitle(FrameTitle());
}

void CMDIFrameWnd::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // QMdiSubWindow writes its own "title - [child]" form into the frame's title when it maximises;
    // the frame keeps the title it builds itself.
    if (event->type() == QEvent::WindowTitleChange && !m_bSettingTitle) {
        const QString title = FrameTitle();
        if (windowTitle() != title) {
            m_bSettingTitle = true;
            setWindowTitle(title);
            m_bSettingTitle = false;
        }
    }
}

} // namespace platform::framework
