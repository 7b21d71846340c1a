// Menus from menu resources, sharing the router's actions.
#pragma once

#include "platform/resources/ResourceTypes.h"

#include <QList>

class QMenu;
class QMenuBar;
class QWidget;

namespace platform::framework {

class CommandRouter;

// A built menu is a QMenu whose actions are the resource's top-level items (usually popups). It is
// shown in a menu bar with showInMenuBar, or one of its popups is used alone (a tray menu).
// Each popup updates its commands through the router before it opens; a default item is bold.
class MenuBuilder
{
public:
    explicit MenuBuilder(CommandRouter& router) : m_router(router) {}

    QMenu* build(const QList<platform::resources::MenuItem>& items, QWidget* parent = nullptr) const;
    // Menu `menuId` of the current resource module; nullptr when it has none.
    QMenu* load(int menuId, QWidget* parent = nullptr) const;

    // Replaces the menu bar's items with the top-level items of `menu`.
    static void showInMenuBar(QMenuBar* bar, QMenu* menu);
    // The submenu of the top-level item at `index`, or nullptr.
    static QMenu* GetSubMenu(QMenu* menu, int index);

private:
    void fill(QMenu* menu, const QList<platform::resources::MenuItem>& items) const;

    CommandRouter& m_router;
};

} // namespace platform::framework
