/*
 * Wraps QSystemTrayIcon with a right-click menu and a default command. Menu actions carry their
 * command id in QAction::data(); choosing an action emits commandChosen, and a double-click emits
 * defaultCommandRequested for the command set with SetDefaultMenuItem, whose action is drawn in
 * bold. Qt's activation reasons are translated by OnActivated into TrayEvent values and dispatched
 * through OnTrayNotification, which also accepts events from the owner directly.
 */
#include "platform/shell/SystemTray.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace platform::shell {

namespace {

// An action with no data or non-numeric data gives 0, which throughout means "no command".
unsigned CommandOf(const QAction* action)
{
    bool ok = false;
    const unsigned command = action->data().toUInt(&ok);
    return ok ? command : 0;
}

} // namespace

CSystemTray::CSystemTray(QObject* parent) : QObject(parent)
{
}

CSystemTray::~CSystemTray() = default;

bool CSystemTray::IsAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool CSystemTray::CreateTrayIcon(QWidget* owner, unsigned callbackMessage, const QString& tip, const QIcon& icon,
                                 unsigned id, bool hidden)
{
    // Owner, message and id are stored even when the tray is unavailable and false is returned.
    m_owner = owner;
    m_callbackMessage = callbackMessage;
    m_id = id;
    if (!IsAvailable())
        return false;
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tip);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(int(reason)); });
    if (!hidden)
        m_icon->show();
    return true;
}

void CSystemTray::RemoveIcon()
{
    // Destroying the QSystemTrayIcon removes it from the notification area; later calls on tooltip
    // and icon then do nothing.
    m_icon.reset();
}

bool CSystemTray::IsVisible() const
{
    return m_icon && m_icon->isVisible();
}

void CSystemTray::SetMenu(QMenu* menu)
{
    // Drops every connection from the old menu to this object, so a menu replaced by another no
    // longer emits commandChosen.
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (m_menu)
        connect(m_menu, &QMenu::triggered, this, &CSystemTray::OnMenuTriggered);
    ApplyDefaultBold();
}

QMenu* CSystemTray::GetMenu() const
{
    return m_menu;
}

bool CSystemTray::SetDefaultMenuItem(unsigned item, bool byCommand)
{
    if (!byCommand) {
        if (!m_menu)
            return false;
        const QList<QAction*> actions = m_menu->actions();
        // By position, the action must exist and carry a command: a separator or an action without
        // data fails and leaves the default unchanged.
        if (item >= unsigned(actions.size()) || CommandOf(actions.at(int(item))) == 0)
            return false;
        m_defaultCommand = CommandOf(actions.at(int(item)));
    } else {
        // By command, any id is taken without checking the menu; 0 clears the default and removes
        // the bold.
        m_defaultCommand = item;
    }
    ApplyDefaultBold();
    return true;
}

unsigned CSystemTray::DefaultCommand() const
{
    return m_defaultCommand;
}

void CSystemTray::ApplyDefaultBold()
{
    if (!m_menu)
        return;
    // Only the menu's own actions are visited, not those inside its submenus.
    for (QAction* action : m_menu->actions()) {
        QFont font = action->font();
        font.setBold(m_defaultCommand != 0 && CommandOf(action) == m_defaultCommand);
        action->setFont(font);
    }
}

void CSystemTray::SetTooltipText(const QString& tip)
{
    if (m_icon)
        m_icon->setToolTip(tip);
}

QString CSystemTray::TooltipText() const
{
    return m_icon ? m_icon->toolTip() : QString();
}

void CSystemTray::SetIcon(const QIcon& icon)
{
    if (m_icon)
        m_icon->setIcon(icon);
}

long CSystemTray::OnTrayNotification(unsigned id, TrayEvent event)
{
    // Events for another icon are not handled, which lets several icons share one dispatch.
    if (id != m_id)
        return 0;
    switch (event) {
    case TrayEvent::RightUp:
        if (m_menu) {
            if (m_owner && m_owner->isVisible()) {
                m_owner->raise();
                m_owner->activateWindow();
            }
            // Applied again before showing, since actions may have been added since the default
            // was set.
            ApplyDefaultBold();
            m_menu->popup(QCursor::pos());
        }
        break;
    case TrayEvent::LeftDoubleClick:
        if (m_defaultCommand != 0)
            emit defaultCommandRequested(m_defaultCommand);
        break;
    // Left and middle clicks and the press events are accepted but do nothing.
    default:
        break;
    }
    return 1;
}

void CSystemTray::OnActivated(int reason)
{
    switch (QSystemTrayIcon::ActivationReason(reason)) {
    case QSystemTrayIcon::Context:
        // Always passes this icon's own id, so the id check in OnTrayNotification passes.
        OnTrayNotification(m_id, TrayEvent::RightUp);
        break;
    case QSystemTrayIcon::DoubleClick:
        OnTrayNotification(m_id, TrayEvent::LeftDoubleClick);
        break;
    case QSystemTrayIcon::Trigger:
        OnTrayNotification(m_id, TrayEvent::LeftUp);
        break;
    case QSystemTrayIcon::MiddleClick:
        OnTrayNotification(m_id, TrayEvent::MiddleUp);
        break;
    default:
        break;
    }
}

void CSystemTray::OnMenuTriggered(QAction* action)
{
    // Actions without a command id, such as separators or submenu entries, emit nothing.
    if (const unsigned command = CommandOf(action))
        emit commandChosen(command);
}

} // namespace platform::shell
