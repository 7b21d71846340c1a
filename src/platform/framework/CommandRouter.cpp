/*
 * Makes one QAction per command id on demand, all parented to the router. Triggering an action
 * calls execute, which runs the command in the first target of the current route that accepts it
 * and then schedules a refresh. applyUpdate sets each action's state from the same route.
 * Refreshes also run on a repeating idle timer and through updateMenu.
 */
#include "CommandRouter.h"

#include "CCmdTarget.h"
#include "CCmdUI.h"
#include "platform/resources/ResourceModule.h"

#include "ResourceIds.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace platform::framework {

CommandRouter::CommandRouter(QObject* parent) : QObject(parent), m_idleTimer(new QTimer(this))
{
    connect(m_idleTimer, &QTimer::timeout, this, &CommandRouter::updateAll);
    setIdleInterval(250);
}

CommandRouter::~CommandRouter() = default;

QList<CCmdTarget*> CommandRouter::route() const
{
    return m_route ? m_route() : QList<CCmdTarget*>();
}

QAction* CommandRouter::findAction(int id) const
{
    return m_actions.value(id, nullptr);
}

QAction* CommandRouter::action(int id)
{
    if (QAction* existing = findAction(id))
        return existing;
    auto* act = new QAction(this);
    act->setData(id);
    // The prompt is split at its first newline: "Open a file\nOpen" gives status tip "Open a file"
    // and tooltip "Open". Without a newline the whole string is the status tip and no tooltip is
    // set.
    const QString prompt = platform::resources::LoadStringRes(id);
    const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
    act->setStatusTip(newline < 0 ? prompt : prompt.left(newline));
    if (newline >= 0)
        act->setToolTip(prompt.mid(newline + 1));
    // Starts disabled; the applyUpdate call after registration decides from the route.
    act->setEnabled(false);
    connect(act, &QAction::triggered, this, [this, id] { execute(id); });
    m_actions.insert(id, act);
    applyUpdate(id, act);
    return act;
}

void CommandRouter::setMenuText(int id, const QString& text)
{
    action(id)->setText(text); // an explicit tooltip from the prompt stays
}

void CommandRouter::loadAccelerators(int tableId)
{
    QHash<int, QList<QKeySequence>> keys;
    for (const auto& accelerator : platform::resources::ResourceModule::current().accelerators(tableId))
        keys[accelerator.id].append(accelerator.key);
    // Keys are first gathered per command because setShortcuts replaces the list, so two table
    // entries for one id end up as two shortcuts on one action.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        action(it.key())->setShortcuts(it.value());
}

void CommandRouter::attachShortcuts(QWidget* window)
{
    for (QAction* act : std::as_const(m_actions)) {
        if (!act->shortcuts().isEmpty() && !window->actions().contains(act))
            window->addAction(act);
    }
}

bool CommandRouter::execute(int id)
{
    bool handled = false;
    for (CCmdTarget* target : route()) {
        if (target && target->OnCmdMsg(id)) {
            handled = true;
            break;
        }
    }
    // The command may have closed windows or changed states.
    QPointer<CommandRouter> self(this);
    // Deferred to the event loop so the refresh sees what the command left behind; the QPointer
    // check skips it if the router has been destroyed by then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->updateAll();
    });
    return handled;
}

void CommandRouter::applyUpdate(int id, QAction* act)
{
    CCmdUI ui(id, act);
    // Fetched once, so both passes below see the same targets.
    const QList<CCmdTarget*> targets = route();
    for (CCmdTarget* target : targets) {
        if (target && target->OnUpdateCmdMsg(&ui))
            break;
    }
    // Only when no update handler touched the enabled state: the action is enabled exactly when
    // some target on the route has a handler for id.
    if (!ui.m_bEnableChanged) {
        bool handled = false;
        for (CCmdTarget* target : targets)
            handled = handled || (target && target->HasCommand(id));
        act->setEnabled(handled);
    }
}

void CommandRouter::updateCommand(int id)
{
    if (QAction* act = findAction(id))
        applyUpdate(id, act);
}

void CommandRouter::updateMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* act : menu->actions()) {
        if (act->menu())
            continue; // a popup updates itself when it opens
        // Only actions this router made for that id are updated; a foreign action that carries the
        // same number is left alone.
        if (!act->isSeparator() && act->data().isValid() && m_actions.value(act->data().toInt()) == act)
            applyUpdate(act->data().toInt(), act);
    }
}

void CommandRouter::updateAll()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        applyUpdate(it.key(), it.value());
}

void CommandRouter::setIdleInterval(int intervalMs)
{
    if (intervalMs <= 0) {
        m_idleTimer->stop();
        return;
    }
    m_idleTimer->start(intervalMs);
}

void CommandRouter::attachStatusBar(QStatusBar* statusBar)
{
    // A normal widget is hidden while a prompt (a temporary message) is shown.
    auto* idle = new QLabel(platform::resources::LoadStringRes(ids::AFX_IDS_IDLEMESSAGE), statusBar);
    idle->setObjectName(QStringLiteral("idleText"));
    statusBar->addWidget(idle, 1);
}

int CommandRouter::CheckMenuItem(QMenu* menu, int id, bool check)
{
    if (!menu)
        return -1;
    for (QAction* act : menu->actions()) {
        if (act->menu()) {
            // Depth-first: a match inside a submenu wins over later items of this menu.
            const int previous = CheckMenuItem(act->menu(), id, check);
            if (previous != -1)
                return previous;
        } else if (!act->isSeparator() && act->data().isValid() && act->data().toInt() == id) {
            const int previous = act->isChecked() ? 1 : 0;
            act->setCheckable(true);
            act->setChecked(check);
            return previous;
        }
    }
    return -1;
}

} // namespace platform::framework
