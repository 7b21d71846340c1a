// The program's icon in the notification area, with its pop-up menu.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace platform::shell {

// Menu items are identified by their command id, kept in QAction::data() as an int.
class CSystemTray : public QObject
{
    Q_OBJECT

public:
    // Mouse messages as the notification area reports them.
    enum class TrayEvent { LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, RightDoubleClick, MiddleUp };

    explicit CSystemTray(QObject* parent = nullptr);
    ~CSystemTray() override;

    // True when the desktop has a notification area.
    static bool IsAvailable();

    // Adds the icon to the notification area. False when the system has no notification area.
    // callbackMessage is kept for the owner's dispatch; id is the icon id reported with each event.
    bool CreateTrayIcon(QWidget* owner, unsigned callbackMessage, const QString& tip, const QIcon& icon, unsigned id,
                        bool hidden = false);
    void RemoveIcon();
    bool IsVisible() const;

    // The menu shown on a right click (not owned).
    void SetMenu(QMenu* menu);
    QMenu* GetMenu() const;

    // Makes an item the default: bold in the menu, and the command of a double-click.
    // byCommand: item is a command id; otherwise it is the position among the menu's actions.
    bool SetDefaultMenuItem(unsigned item, bool byCommand);
    // The command id of the default item, or 0.
    unsigned DefaultCommand() const;

    void SetTooltipText(const QString& tip);
    QString TooltipText() const;
    void SetIcon(const QIcon& icon);
    unsigned IconId() const { return m_id; }
    unsigned CallbackMessage() const { return m_callbackMessage; }

    // Dispatches a mouse event of icon id: right button released: the menu at the cursor (owner
    // brought to the front first); left double-click: defaultCommandRequested. Other events do
    // nothing. Returns 0 for another icon id, 1 otherwise.
    long OnTrayNotification(unsigned id, TrayEvent event);

signals:
    // An item of the menu was chosen.
    void commandChosen(unsigned command);
    // A double-click on the icon asks for the default command.
    void defaultCommandRequested(unsigned command);

private:
    void OnActivated(int reason);
    void OnMenuTriggered(QAction* action);
    void ApplyDefaultBold();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<QWidget> m_owner;
    QPointer<QMenu> m_menu;
    unsigned m_callbackMessage = 0;
    unsigned m_id = 0;
    unsigned m_defaultCommand = 0;
};

} // namespace platform::shell
