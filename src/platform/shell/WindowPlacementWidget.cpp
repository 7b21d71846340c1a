// The widget side of the window placement record.
#include "platform/shell/WindowPlacementWidget.h"

#include <QRect>
#include <QWidget>

namespace platform::shell {

using namespace platform::profile;

WindowPlacement CapturePlacement(const QWidget& widget)
{
    WindowPlacement placement;
    QRect normal = widget.normalGeometry();
    if (!normal.isValid())
        normal = widget.geometry();
    placement.normalLeft = normal.x();
    placement.normalTop = normal.y();
    placement.normalRight = normal.x() + normal.width();
    placement.normalBottom = normal.y() + normal.height();

    // As the window manager reports a window: a hidden window keeps its minimised, maximised or
    // normal state, so a saved placement never starts the program invisible.
    const Qt::WindowStates state = widget.windowState();
    if (state & Qt::WindowMinimized) {
        placement.showCmd = SW_SHOWMINIMIZED;
        if (state & Qt::WindowMaximized)
            placement.flags |= WPF_RESTORETOMAXIMIZED;
    } else if (state & Qt::WindowMaximized) {
        placement.showCmd = SW_SHOWMAXIMIZED;
    } else {
        placement.showCmd = SW_SHOWNORMAL;
    }
    return placement;
}

void ApplyPlacementGeometry(const WindowPlacement& placement, QWidget& widget)
{
    const QRect normal(QPoint(placement.normalLeft, placement.normalTop),
                       QSize(placement.normalRight - placement.normalLeft,
                             placement.normalBottom - placement.normalTop));
    if (normal.width() <= 0 || normal.height() <= 0)
        return;
    const Qt::WindowStates state = widget.windowState();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        widget.setWindowState(state & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        widget.setGeometry(normal);
        widget.setWindowState(state);
    } else {
        widget.setGeometry(normal);
    }
}

void ApplyPlacement(const WindowPlacement& placement, QWidget& widget)
{
    ApplyPlacementGeometry(placement, widget);
    switch (placement.showCmd) {
    case SW_HIDE:
        widget.hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget.setWindowState((placement.flags & WPF_RESTORETOMAXIMIZED)
                                  ? Qt::WindowMinimized | Qt::WindowMaximized
                                  : Qt::WindowMinimized);
        widget.show();
        break;
    case SW_SHOWMAXIMIZED:
        widget.showMaximized();
        break;
    case SW_RESTORE:
        if (placement.flags & WPF_RESTORETOMAXIMIZED)
            widget.showMaximized();
        else
            widget.showNormal();
        break;
    default:
        widget.showNormal();
        break;
    }
}

} // namespace platform::shell
