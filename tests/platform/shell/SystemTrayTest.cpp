/*
 * Tests the tray icon against a six-entry menu with separators at positions 2 and 4. Creation
 * succeeds only where a notification area exists. The default item can be chosen by command or by
 * position; it is then shown bold and its command is requested on a double click. Only
 * notifications carrying the tray's own icon id are dispatched. The fixture records the
 * defaultCommandRequested and commandChosen signals in two vectors for the tests to compare.
 */
#include "platform/shell/SystemTray.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

using platform::shell::CSystemTray;
using TrayEvent = CSystemTray::TrayEvent;

namespace {

// Icon id given to CreateTrayIcon. A notification carrying any other id is ignored.
constexpr unsigned IconId = 1060;
constexpr unsigned ShowMainWindow = 34010;

class SystemTrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Entries with command 0 become separators. Each other entry stores its command in the
        // action's data.
        for (const auto& [text, command] :
             {std::pair{"&O Quorvanel...", 57664u}, std::pair{"Opcije...", 34006u}, std::pair{"", 0u},
              std::pair{"Prikaži glavni prozor", ShowMainWindow}, std::pair{"", 0u}, std::pair{"Kraj", 57665u}}) {
            if (command == 0) {
                menu.addSeparator();
                continue;
            }
            menu.addAction(QString::fromUtf8(text))->setData(command);
        }
        tray.CreateTrayIcon(&owner, 0x8197, "Quorvanel", QIcon(), IconId);
        tray.SetMenu(&menu);
        QObject::connect(&tray, &CSystemTray::defaultCommandRequested, [this](unsigned c) { requested.push_back(c); });
        QObject::connect(&tray, &CSystemTray::commandChosen, [this](unsigned c) { chosen.push_back(c); });
    }

    // Texts of the actions with a bold font, used to check that exactly one item is marked as
    // default.
    std::vector<QString> boldItems() const
    {
        std::vector<QString> result;
        for (const QAction* action : menu.actions()) {
            if (action->font().bold())
                result.push_back(action->text());
        }
        return result;
    }

    QWidget owner;
    QMenu menu;
    CSystemTray tray;
    std::vector<unsigned> requested;
    std::vector<unsigned> chosen;
};

TEST_F(SystemTrayTest, CreationFollowsTheNotificationArea)
{
    CSystemTray other;
    // Both the return value and visibility must equal availability, so the test holds with or
    // without a notification area.
    EXPECT_EQ(other.CreateTrayIcon(&owner, 0x8197, "Quorvanel", QIcon(), IconId), CSystemTray::IsAvailable());
    EXPECT_EQ(other.IsVisible(), CSystemTray::IsAvailable());
}

TEST_F(SystemTrayTest, DefaultItemIsBoldAndTheDoubleClickCommand)
{
    ASSERT_TRUE(tray.SetDefaultMenuItem(ShowMainWindow, true));
    EXPECT_EQ(boldItems(), std::vector<QString>{QString::fromUtf8("Prikaži glavni prozor")});

    // A return of 1 means handled; the double click must request the default command once.
    EXPECT_EQ(tray.OnTrayNotification(IconId, TrayEvent::LeftDoubleClick), 1);
    EXPECT_EQ(requested, std::vector<unsigned>{ShowMainWindow});

    // By position: the second item; a separator or a position past the end is refused.
    ASSERT_TRUE(tray.SetDefaultMenuItem(1, false));
    EXPECT_EQ(tray.DefaultCommand(), 34006u);
    EXPECT_EQ(boldItems(), std::vector<QString>{"Opcije..."});
    EXPECT_FALSE(tray.SetDefaultMenuItem(2, false));
    EXPECT_FALSE(tray.SetDefaultMenuItem(6, false));
    EXPECT_EQ(tray.DefaultCommand(), 34006u);
}

TEST_F(SystemTrayTest, DispatchesOnlyItsOwnIconsEvents)
{
    tray.SetDefaultMenuItem(ShowMainWindow, true);
    // A notification for id 1061 returns 0 and triggers nothing.
    EXPECT_EQ(tray.OnTrayNotification(IconId + 1, TrayEvent::LeftDoubleClick), 0);
    // These events count as handled but neither request the default command nor open the menu.
    for (const TrayEvent event : {TrayEvent::LeftDown, TrayEvent::LeftUp, TrayEvent::RightDown, TrayEvent::MiddleUp})
        EXPECT_EQ(tray.OnTrayNotification(IconId, event), 1);
    EXPECT_TRUE(requested.empty());
    EXPECT_FALSE(menu.isVisible());

    // Of the events shown, only the right-button release opens the menu.
    EXPECT_EQ(tray.OnTrayNotification(IconId, TrayEvent::RightUp), 1);
    EXPECT_TRUE(menu.isVisible());
    // Index 5 is the last entry; triggering it must report its command through commandChosen.
    menu.actions().at(5)->trigger();
    menu.hide();
    EXPECT_EQ(chosen, std::vector<unsigned>{57665u});
}

} // namespace
