// One QAction per command id, routed through a chain of command targets.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QStatusBar;
class QTimer;
class QWidget;

namespace platform::framework {

class CCmdTarget;

// The route is asked each time: typically the active view, its document, the child frame, the main
// frame and the application. A command runs in the first target that handles it. Its state comes
// from the first update handler on the route; without one the command is enabled exactly when some
// target handles it. Updates run before a menu opens, after each command, and on an idle timer.
class CommandRouter : public QObject
{
    Q_OBJECT
public:
    using RouteProvider = std::function<QList<CCmdTarget*>()>;

    explicit CommandRouter(QObject* parent = nullptr);
    ~CommandRouter() override;

    void setRoute(RouteProvider provider) { m_route = std::move(provider); }
    QList<CCmdTarget*> route() const;

    // The command's action, made on first use: text from `text` (the menu's), status tip and tooltip
    // from string <id> "status\ntooltip", shortcuts from accelerator table `acceleratorTable`.
    QAction* action(int id);
    QAction* findAction(int id) const;
    QList<int> commandIds() const { return m_actions.keys(); }
    void setMenuText(int id, const QString& text);
    // Reads accelerator table `tableId` of the current resource module into the actions.
    void loadAccelerators(int tableId);
    // Adds every action with a shortcut to `window`, so its keys work without a menu.
    void attachShortcuts(QWidget* window);

    // Runs command `id` on the route; false when no target handles it.
    bool execute(int id);
    // Updates one command, the actions of a menu (and its submenus), or every action.
    void updateCommand(int id);
    void updateMenu(QMenu* menu);
    void updateAll();

    // Idle updates: every `intervalMs` while the application is running (0 stops them).
    void setIdleInterval(int intervalMs);

    // Shows the idle text (string 57345) in the status bar whenever no prompt is shown.
    void attachStatusBar(QStatusBar* statusBar);

    // Sets the check mark of command `id` when `menu` (a built menu) holds it. Returns the previous
    // state (0 or 1), or -1 when the menu does not hold the command.
    static int CheckMenuItem(QMenu* menu, int id, bool check);

private:
    void applyUpdate(int id, QAction* action);

    RouteProvider m_route;
    QHash<int, QAction*> m_actions;
    QTimer* m_idleTimer;
};

} // namespace platform::framework
