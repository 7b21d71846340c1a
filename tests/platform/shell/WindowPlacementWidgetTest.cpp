/*
 * Tests conversion between a stored WindowPlacement record and a QWidget. ApplyPlacement shows the
 * window in the recorded state at the fitted normal rectangle, and CapturePlacement reads it back.
 * FitPlacementRect moves or shrinks a stored rectangle into the primary screen's available area.
 * The record keeps right and bottom as exclusive edges, and both placementOf and the comparisons
 * of captured rectangles follow that rule.
 */
#include "platform/shell/WindowPlacementWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace shell = platform::shell;
namespace profile = platform::profile;
using profile::WindowPlacement;

namespace {

// Right and bottom lie one past the last pixel: QRect(120, 80, 640, 480) gives right 760 and
// bottom 560.
WindowPlacement placementOf(int showCmd, QRect normal)
{
    WindowPlacement p;
    p.showCmd = showCmd;
    p.normalLeft = normal.left();
    p.normalTop = normal.top();
    p.normalRight = normal.left() + normal.width();
    p.normalBottom = normal.top() + normal.height();
    return p;
}

TEST(WindowPlacementWidget, ShowCommandsRestoreTheirState)
{
    const QRect normal(120, 80, 640, 480);
    const struct
    {
        const char* name;
        int showCmd;
        bool visible;
        bool minimized;
        bool maximized;
        int captured;
    } cases[] = {
        {"normal", profile::SW_SHOWNORMAL, true, false, false, profile::SW_SHOWNORMAL},
        {"maximised", profile::SW_SHOWMAXIMIZED, true, false, true, profile::SW_SHOWMAXIMIZED},
        {"minimised", profile::SW_SHOWMINIMIZED, true, true, false, profile::SW_SHOWMINIMIZED},
        // A stored record never starts the program invisible.
        {"hidden", profile::SW_HIDE, true, false, false, profile::SW_SHOWNORMAL},
        {"unknown", 77, true, false, false, profile::SW_SHOWNORMAL},
    };
    // Each case applies the record and processes events so the state change takes effect. It then
    // checks the flags and captures the record again. Hidden and unknown commands both end as a
    // normally shown window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 100);
        shell::ApplyPlacement(placementOf(c.showCmd, normal), window);
        QApplication::processEvents();
        EXPECT_EQ(window.isVisible(), c.visible);
        EXPECT_EQ(window.isMinimized(), c.minimized);
        EXPECT_EQ(window.isMaximized(), c.maximized);

        const WindowPlacement captured = shell::CapturePlacement(window);
        EXPECT_EQ(captured.length, 44);
        EXPECT_EQ(captured.showCmd, c.captured);
        // Subtracting 1 turns the exclusive edges back into QRect's inclusive corners. The normal
        // rectangle must survive in every show state.
        EXPECT_EQ(QRect(QPoint(captured.normalLeft, captured.normalTop),
                        QPoint(captured.normalRight - 1, captured.normalBottom - 1)),
                  normal);
    }
}

TEST(WindowPlacementWidget, MinimisedAndHiddenWindowIsSavedMinimised)
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    window.show();
    // A window minimised and then hidden must still be saved as minimised, keeping its 300-pixel
    // normal width.
    window.showMinimized();
    window.hide();
    const WindowPlacement captured = shell::CapturePlacement(window);
    EXPECT_EQ(captured.showCmd, profile::SW_SHOWMINIMIZED);
    EXPECT_EQ(captured.normalRight - captured.normalLeft, 300);
}

TEST(WindowPlacementWidget, RestoredRectangleIsFittedIntoTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The cases need room for a 300 x 200 window with margins.
    ASSERT_GT(area.width(), 400);
    ASSERT_GT(area.height(), 300);
    constexpr int kMax = 2147483647;
    const struct
    {
        const char* name;
        WindowPlacement placement;
        QRect expected;
    } cases[] = {
        {"largest int size", placementOf(profile::SW_SHOWNORMAL, QRect()), area},
        {"far right and below", placementOf(profile::SW_SHOWNORMAL, QRect(50000, 50000, 300, 200)),
         QRect(area.right() + 1 - 300, area.bottom() + 1 - 200, 300, 200)},
        {"far left and above", placementOf(profile::SW_SHOWNORMAL, QRect(-5000, -5000, 300, 200)),
         QRect(area.left(), area.top(), 300, 200)},
        {"wider than the screen",
         placementOf(profile::SW_SHOWMAXIMIZED, QRect(area.left() + 10, area.top() + 10, 5000, 200)),
         QRect(area.left(), area.top() + 10, area.width(), 200)},
        {"taller than the screen",
         placementOf(profile::SW_SHOWNORMAL, QRect(area.left() + 10, area.top() + 10, 200, 5000)),
         QRect(area.left() + 10, area.top(), 200, area.height())},
        {"mostly on the screen stays",
         placementOf(profile::SW_SHOWNORMAL, QRect(area.right() - 200, area.top() + 20, 300, 200)),
         QRect(area.right() - 200, area.top() + 20, 300, 200)},
        {"title above the screen",
         placementOf(profile::SW_SHOWNORMAL, QRect(area.left() + 20, area.top() - 50, 300, 200)),
         QRect(area.left() + 20, area.top(), 300, 200)},
        {"inside", placementOf(profile::SW_SHOWNORMAL, QRect(area.left() + 20, area.top() + 30, 300, 200)),
         QRect(area.left() + 20, area.top() + 30, 300, 200)},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first case expects exactly the area, and here its edges are written into the
        // record directly.
        if (c.expected == area) {
            c.placement.normalLeft = 0;
            c.placement.normalTop = 0;
            c.placement.normalRight = kMax;
            c.placement.normalBottom = kMax;
        }
        EXPECT_EQ(shell::FitPlacementRect(c.placement), c.expected);
        QWidget window;
        shell::ApplyPlacement(c.placement, window);
        QApplication::processEvents();
        EXPECT_TRUE(window.isVisible());
        // The window system may still move it by its frame.
        EXPECT_EQ(window.normalGeometry().size(), c.expected.size());
        // Position may differ by up to 8 pixels in Manhattan distance.
        EXPECT_LE((window.normalGeometry().topLeft() - c.expected.topLeft()).manhattanLength(), 8);
    }
    // Differences that overflow 32 bits are no rectangle either way round.
    WindowPlacement inverted = placementOf(profile::SW_SHOWNORMAL, QRect());
    // Width would be -2147483647 - 2147483647 = -4294967294, beyond a 32-bit int, while the height
    // of 100 is fine.
    inverted.normalLeft = kMax;
    inverted.normalRight = -kMax;
    inverted.normalBottom = 100;
    EXPECT_TRUE(shell::FitPlacementRect(inverted).isNull());
}

TEST(WindowPlacementWidget, EmptyRectangleLeavesTheGeometry)
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    // An empty normal rectangle must leave the earlier 300 x 200 size alone.
    shell::ApplyPlacement(placementOf(profile::SW_SHOWNORMAL, QRect()), window);
    EXPECT_EQ(window.size(), QSize(300, 200));
}

} // namespace
