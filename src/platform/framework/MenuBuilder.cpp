/*
 * Turns menu resources into QMenu trees whose command items are the router's actions. load fetches
 * the items for an id from the current resource module and passes them to build. build creates the
 * root menu and calls fill, which recurses into popups. Each popup asks the router to update its
 * commands on aboutToShow. showInMenuBar and GetSubMenu work on the top-level actions of a built
 * menu.
 */
#include "MenuBuilder.h"

#include "CommandRouter.h"
#include "platform/resources/ResourceModule.h"

#include <QMenu>
#include <QMenuBar>

namespace platform::framework {

using platform::resources::MenuItem;

QMenu* MenuBuilder::build(const QList<MenuItem>& items, QWidget* parent) const
{
    auto* root = new QMenu(parent);
    fill(root, items);
    return root;
}

QMenu* MenuBuilder::load(int menuId, QWidget* parent) const
{
    const auto items = platform::resources::ResourceModule::current().menu(menuId);
    if (!items)
        return nullptr;
    QMenu* menu = build(*items, parent);
    menu->setObjectName(QStringLiteral("menu%1").arg(menuId));
    return menu;
}

void MenuBuilder::fill(QMenu* menu, const QList<MenuItem>& items) const
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Popup: {
            QMenu* popup = menu->addMenu(item.text);
            fill(popup, item.items);
            // The lambda captures the router pointer instead of the builder, so the connection
            // only needs the router to stay alive.
            CommandRouter* router = &m_router;
            QObject::connect(popup, &QMenu::aboutToShow, popup, [router, popup] { router->updateMenu(popup); });
            break;
        }
        case MenuItem::Command: {
            // Command items reuse the router's action for their id rather than creating a new
            // QAction.
            m_router.setMenuText(item.id, item.text);
            QAction* act = m_router.action(item.id);
            menu->addAction(act);
            if (item.isDefault)
                menu->setDefaultAction(act);
            break;
        }
        }
    }
}

void MenuBuilder::showInMenuBar(QMenuBar* bar, QMenu* menu)
{
    // Clears the bar first so that items from an earlier menu do not remain next to the new ones.
    bar->clear();
    if (menu)
        bar->addActions(menu->actions());
}

QMenu* MenuBuilder::GetSubMenu(QMenu* menu, int index)
{
    if (!menu || index < 0 || index >= menu->actions().size())
        return nullptr;
    return menu->actions().at(index)->menu();
}

} // namespace platform::framework
