// The widget side of the window placement record.
#include "platform/shell/WindowPlacementWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::shell {

using namespace platform::profile;

namespace {

// A rectangle in 64-bit numbers: a stored record may hold any int32, and their differences overflow.
struct Span
{
    // Right and bottom are exclusive, so a span with left 10 and width 5 ends at 15, the same form
    // CapturePlacement stores.
    qint64 left, top, width, height;
    qint64 right() const { return left + width; }
    qint64 bottom() const { return top + height; }
};

Span SpanOf(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

qint64 OverlapArea(const Span& a, const Span& b)
{
    // A width or height of zero or less means the spans do not meet. For example, spans 0..100 and
    // 150..250 give w = 100 - 150 = -50, so the area is 0.
    const qint64 w = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const qint64 h = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

WindowPlacement CapturePlacement(const QWidget& widget)
{
    WindowPlacement placement;
    // An invalid normal geometry falls back to the widget's current geometry.
    QRect normal = widget.normalGeometry();
    if (!normal.isValid())
        normal = widget.geometry();
    placement.normalLeft = normal.x();
    placement.normalTop = normal.y();
    // Right and bottom are stored as x + width and y + height, unlike QRect::right(), which is one
    // less. FitPlacementRect subtracts them back into a width and height.
    placement.normalRight = normal.x() + normal.width();
    placement.normalBottom = normal.y() + normal.height();

    // As the window manager reports a window: a hidden window keeps its minimised, maximised or
    // normal state, so a saved placement never starts the program invisible.
    const Qt::WindowStates state = widget.windowState();
    if (state & Qt::WindowMinimized) {
        placement.showCmd = SW_SHOWMINIMIZED;
        // A window that is both minimised and maximised records WPF_RESTORETOMAXIMIZED, so
        // ApplyPlacement can set both states again.
        if (state & Qt::WindowMaximized)
            placement.flags |= WPF_RESTORETOMAXIMIZED;
    } else if (state & Qt::WindowMaximized) {
        placement.showCmd = SW_SHOWMAXIMIZED;
    } else {
        placement.showCmd = SW_SHOWNORMAL;
    }
    return placement;
}

QRect FitPlacementRect(const WindowPlacement& placement)
{
    // The subtraction is done in 64 bits: normalRight 2147483647 minus normalLeft -2147483648
    // would overflow int32.
    Span rect{placement.normalLeft, placement.normalTop, qint64(placement.normalRight) - placement.normalLeft,
              qint64(placement.normalBottom) - placement.normalTop};
    // An empty or inverted record, such as one with right <= left, gives a null rect, which
    // ApplyPlacementGeometry takes as nothing to do.
    if (rect.width <= 0 || rect.height <= 0)
        return {};

    // The screen holding most of the rectangle, else the primary one.
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    // The strict > keeps the first screen on a tie. A rectangle that touches no screen leaves best
    // null, so the primary screen is used.
    for (QScreen* screen : QGuiApplication::screens()) {
        const qint64 area = OverlapArea(rect, SpanOf(screen->availableGeometry()));
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return {};
    const Span area = SpanOf(best->availableGeometry());
    if (area.width <= 0 || area.height <= 0)
        return {};

    const bool bShrunk = rect.width > area.width || rect.height > area.height;
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    // At least half of the rectangle must lie in the area. The check multiplies the overlap by 2
    // instead of dividing the rectangle's area.
    const bool bMostlyOn = OverlapArea(rect, area) * 2 >= rect.width * rect.height;
    // The top edge must fall within the area's rows, or the rectangle is moved.
    const bool bTopOn = rect.top >= area.top && rect.top < area.bottom();
    if (bShrunk || !bMostlyOn || !bTopOn) {
        // After the shrink, the width is at most area.width, so the clamp bounds are ordered. For
        // example, with area left 0 and width 1920, an 800-wide rect at left -500 moves to 0.
        rect.left = std::clamp(rect.left, area.left, area.right() - rect.width);
        rect.top = std::clamp(rect.top, area.top, area.bottom() - rect.height);
    }
    // The rectangle now lies within a screen's available geometry, so narrowing back to int stays
    // in range.
    return QRect(int(rect.left), int(rect.top), int(rect.width), int(rect.height));
}

void ApplyPlacementGeometry(const WindowPlacement& placement, QWidget& widget)
{
    const QRect normal = FitPlacementRect(placement);
    if (normal.isNull())
        return;
    const Qt::WindowStates state = widget.windowState();
    // The state flags are dropped around setGeometry so that the rectangle is set in the normal
    // state. The original state is then put back.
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
    // The geometry is applied before the widget is shown, so it appears at the fitted place.
    ApplyPlacementGeometry(placement, widget);
    switch (placement.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // With both flags, the widget is minimised now and maximised once it is restored.
        widget.setWindowState((placement.flags & WPF_RESTORETOMAXIMIZED) ? Qt::WindowMinimized | Qt::WindowMaximized
                                                                         : Qt::WindowMinimized);
        widget.show();
        break;
    case SW_SHOWMAXIMIZED:
        widget.showMaximized();
        break;
    // SW_RESTORE gives maximised or normal depending on WPF_RESTORETOMAXIMIZED, never minimised.
    case SW_RESTORE:
        if (placement.flags & WPF_RESTORETOMAXIMIZED)
            widget.showMaximized();
        else
            widget.showNormal();
        break;
    default:
        // SW_HIDE included: a stored record never starts the program invisible.
        widget.showNormal();
        break;
    }
}

} // namespace platform::shell
