#include "platform/shell/WindowPlacementWidget.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace shell = platform::shell;
namespace profile = platform::profile;
using profile::WindowPlacement;

namespace {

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
    const struct { const char* name; int showCmd; bool visible; bool minimized; bool maximized; int captured; } cases[] = {
        {"normal", profile::SW_SHOWNORMAL, true, false, false, profile::SW_SHOWNORMAL},
        {"maximised", profile::SW_SHOWMAXIMIZED, true, false, true, profile::SW_SHOWMAXIMIZED},
        {"minimised", profile::SW_SHOWMINIMIZED, true, true, false, profile::SW_SHOWMINIMIZED},
        {"hidden", profile::SW_HIDE, false, false, false, profile::SW_SHOWNORMAL},
    };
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
        EXPECT_EQ(QRect(QPoint(captured.normalLeft, captured.normalTop),
                        QPoint(captured.normalRight - 1, captured.normalBottom - 1)), normal);
    }
}

TEST(WindowPlacementWidget, MinimisedAndHiddenWindowIsSavedMinimised)
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    window.show();
    window.showMinimized();
    window.hide();
    const WindowPlacement captured = shell::CapturePlacement(window);
    EXPECT_EQ(captured.showCmd, profile::SW_SHOWMINIMIZED);
    EXPECT_EQ(captured.normalRight - captured.normalLeft, 300);
}

TEST(WindowPlacementWidget, EmptyRectangleLeavesTheGeometry)
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    shell::ApplyPlacement(placementOf(profile::SW_SHOWNORMAL, QRect()), window);
    EXPECT_EQ(window.size(), QSize(300, 200));
}

} // namespace
