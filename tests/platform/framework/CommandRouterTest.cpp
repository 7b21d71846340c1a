// Command routing, update handlers, prompts, menus from resources.
#include "platform/framework/CommandRouter.h"
#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/MenuBuilder.h"

#include "ResourceIds.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// Shared fixture with four command targets and one router. The route always yields view, doc,
// frame, app in that order, so tests can check which target wins when several handle the same id.
struct Chain
{
    Chain()
    {
        // Tests refresh state themselves through updateAll, updateCommand or a menu's aboutToShow,
        // so the idle interval is set to zero here.
        router.setIdleInterval(0);
        // The lambda captures this and returns pointers to this Chain's own members, so a Chain
        // must stay where it was built for as long as the router can call the route.
        router.setRoute([this] { return QList<CCmdTarget*>{&view, &doc, &frame, &app}; });
    }
    // These are declared before router, so they are destroyed after it and outlive every route the
    // router can still ask for.
    CCmdTarget view, doc, frame, app;
    CommandRouter router;
};

} // namespace

// Ids 100 and 101 each have two handlers on the route. Only the earliest on the route runs (frame
// for 100, doc for 101), so calls records one entry per executed command. Id 102 has no handler,
// so execute returns false and nothing runs.
TEST(CommandRouter, FirstTargetOnTheRouteHandlesTheCommand)
{
    Chain c;
    QStringList calls;
    c.app.AddCommand(100, [&] { calls << "app"; });
    c.frame.AddCommand(100, [&] { calls << "frame"; });
    c.doc.AddCommand(101, [&] { calls << "doc"; });
    c.app.AddCommand(101, [&] { calls << "app101"; });
    EXPECT_TRUE(c.router.execute(100));
    EXPECT_TRUE(c.router.execute(101));
    EXPECT_FALSE(c.router.execute(102));
    EXPECT_EQ(calls, (QStringList{"frame", "doc"}));

    // Triggering the QAction for an id goes through the same routing as execute, so frame handles
    // it again.
    c.router.action(100)->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("frame"));
}

// Enabled state comes from the first update handler on the route if it calls Enable. Otherwise the
// action is enabled exactly when some target has a command handler for the id.
TEST(CommandRouter, StateComesFromUpdateHandlerElseFromAnyHandler)
{
    Chain c;
    c.app.AddCommand(ids::ID_FILE_SAVE, [] {});
    // doc comes before app on the route, so this update handler turns save off even though app
    // handles the command.
    c.doc.AddUpdateCommandUI(ids::ID_FILE_SAVE, [](CCmdUI* ui) { ui->Enable(false); });
    c.app.AddCommand(200, [] {});
    c.frame.AddUpdateCommandUI(201, [](CCmdUI* ui) { ui->SetCheck(1); }); // no Enable: handler decides
    c.app.AddCommand(201, [] {});
    c.view.AddUpdateCommandUI(202, [](CCmdUI* ui) { ui->SetCheck(0); }); // nobody handles 202

    // Each action is fetched before updateAll, and updateAll then sets the state of each of them,
    // including the unknown id 203.
    QAction* save = c.router.action(ids::ID_FILE_SAVE);
    QAction* plain = c.router.action(200);
    QAction* checked = c.router.action(201);
    QAction* orphan = c.router.action(202);
    QAction* unknown = c.router.action(203);
    c.router.updateAll();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(checked->isEnabled());
    EXPECT_TRUE(checked->isChecked());
    EXPECT_FALSE(orphan->isEnabled());
    EXPECT_FALSE(unknown->isEnabled());

    // Removing doc's entry for the id leaves only app's command handler. Refreshing just this id
    // with updateCommand then falls back to "handled, so enabled".
    c.doc.RemoveCommand(ids::ID_FILE_SAVE);
    c.router.updateCommand(ids::ID_FILE_SAVE);
    EXPECT_TRUE(save->isEnabled());
}

// A router with no route still takes each action's status tip and tooltip from the prompt resource
// for the id.
TEST(CommandRouter, PromptsGiveStatusTextAndTooltip)
{
    CommandRouter router;
    QAction* preview = router.action(ids::ID_VIEW_PREVIEW);
    EXPECT_EQ(preview->statusTip(), QStringLiteral("Pregled fotografija"));
    EXPECT_EQ(preview->toolTip(), QStringLiteral("Pregled"));
    // Changing the menu text leaves the tooltip from the prompt unchanged. A later action() call
    // for the same id returns the same QAction object.
    router.setMenuText(ids::ID_VIEW_PREVIEW, QStringLiteral("&Pregled"));
    EXPECT_EQ(preview->toolTip(), QStringLiteral("Pregled"));
    EXPECT_EQ(router.action(ids::ID_VIEW_PREVIEW), preview);
}

// Loading the accelerator table adds its keys to the matching actions. One id can collect several
// shortcuts.
TEST(CommandRouter, AcceleratorsBecomeShortcuts)
{
    CommandRouter router;
    router.loadAccelerators(ids::IDR_MAINFRAME);
    EXPECT_TRUE(router.action(ids::ID_FILE_SAVE)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+S"))));
    EXPECT_EQ(router.action(ids::ID_EDIT_COPY)->shortcuts().size(), 2); // Ctrl+C and Ctrl+Insert
}

// Both resource menus draw their items from the same router, so a command appears as one QAction
// shared by every menu that lists it.
TEST(MenuBuilder, BuildsMainMenuSharingActionsAndUpdatesBeforeOpening)
{
    Chain c;
    MenuBuilder builder(c.router);
    // load hands back a menu the caller owns, so unique_ptr keeps each menu alive independently of
    // the menu bar.
    std::unique_ptr<QMenu> main(builder.load(ids::IDR_MAINFRAME));
    std::unique_ptr<QMenu> preview(builder.load(ids::IDR_PREVIEW));
    ASSERT_TRUE(main && preview);
    QMenu* file = MenuBuilder::GetSubMenu(main.get(), 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QStringLiteral("&Fajl"));

    QMenuBar bar;
    // showInMenuBar replaces the bar's entries with the menu's top-level items, so the counts
    // match after each switch.
    MenuBuilder::showInMenuBar(&bar, main.get());
    EXPECT_EQ(bar.actions().size(), main->actions().size());
    MenuBuilder::showInMenuBar(&bar, preview.get());
    EXPECT_EQ(bar.actions().size(), preview->actions().size());
    MenuBuilder::showInMenuBar(&bar, main.get()); // menus survive switching
    EXPECT_EQ(MenuBuilder::GetSubMenu(main.get(), 0)->title(), QStringLiteral("&Fajl"));

    // This is the QAction the router created during load. The checks below find that same object
    // in the File submenu of both menus.
    QAction* exitAction = c.router.findAction(ids::ID_APP_EXIT);
    ASSERT_NE(exitAction, nullptr);
    EXPECT_TRUE(file->actions().contains(exitAction));
    EXPECT_TRUE(MenuBuilder::GetSubMenu(preview.get(), 0)->actions().contains(exitAction));
    EXPECT_EQ(exitAction->text(), QStringLiteral("Kraj"));

    // No target handles ID_APP_EXIT yet, so the action starts disabled.
    EXPECT_FALSE(exitAction->isEnabled());
    c.app.AddCommand(ids::ID_APP_EXIT, [] {});
    // Emitting aboutToShow on the submenu refreshes its actions without an updateAll call, so the
    // newly added handler enables exit.
    emit file->aboutToShow();
    EXPECT_TRUE(exitAction->isEnabled());
}

// The tray resource marks one item as default. Its action's data() holds the command id.
TEST(MenuBuilder, TrayMenuDefaultItemAndCheckMarks)
{
    CommandRouter router;
    MenuBuilder builder(router);
    std::unique_ptr<QMenu> tray(builder.load(ids::IDR_TRAY));
    ASSERT_TRUE(tray);
    QMenu* popup = MenuBuilder::GetSubMenu(tray.get(), 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->defaultAction(), nullptr);
    EXPECT_EQ(popup->defaultAction()->data().toInt(), ids::ID_SHOW_MAINWINDOW);

    std::unique_ptr<QMenu> main(builder.load(ids::IDR_MAINFRAME));
    // CheckMenuItem returns the previous check state: 0 before checking, then 1 when unchecking.
    // It returns -1 when the menu has no such item, as the tray menu does not. It works on the
    // shared action, so the router's action shows the check.
    EXPECT_EQ(CommandRouter::CheckMenuItem(main.get(), ids::ID_LANGUAGE_ENGLISH, true), 0);
    EXPECT_TRUE(router.findAction(ids::ID_LANGUAGE_ENGLISH)->isChecked());
    EXPECT_EQ(CommandRouter::CheckMenuItem(main.get(), ids::ID_LANGUAGE_ENGLISH, false), 1);
    EXPECT_EQ(CommandRouter::CheckMenuItem(tray.get(), ids::ID_LANGUAGE_ENGLISH, true), -1);
}

// attachStatusBar adds a QLabel named idleText holding the idle prompt. The label hides while a
// temporary message is shown and reappears once the message is cleared.
TEST(CommandRouter, StatusBarShowsIdleTextBetweenPrompts)
{
    CommandRouter router;
    QStatusBar bar;
    router.attachStatusBar(&bar);
    // A child widget reports isVisible only when its window is shown, so the bar must be shown
    // before the idle label is checked.
    bar.show();
    auto* idle = bar.findChild<QLabel*>(QStringLiteral("idleText"));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->text(), QStringLiteral("Spreman"));
    EXPECT_TRUE(idle->isVisible());
    bar.showMessage(router.action(ids::ID_VIEW_PREVIEW)->statusTip());
    EXPECT_FALSE(idle->isVisible());
    bar.clearMessage();
    EXPECT_TRUE(idle->isVisible());
}
