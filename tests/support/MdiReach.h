// Whether an MDI child opened inside its area, and whether the area's scroll bars reach all of it.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace testsupport {

// The child's top-left corner lies in the area's visible part.
inline void ExpectOpenedInside(const QMdiArea* area, const QMdiSubWindow* child)
{
    EXPECT_TRUE(area->viewport()->rect().contains(child->pos()))
        << "opened at " << child->x() << ", " << child->y() << " in an area of " << area->viewport()->width() << " x "
        << area->viewport()->height();
}

// Scrolled to each end, each edge of the child comes into view; the scroll bars are left at their start.
inline void ExpectReachable(QMdiArea* area, const QMdiSubWindow* child)
{
    QApplication::processEvents();
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    const QRect view = area->viewport()->rect();
    if (child->geometry().left() < view.left() || child->geometry().right() > view.right()) {
        EXPECT_TRUE(across->isVisible()) << "the child reaches past a side";
    }
    if (child->geometry().top() < view.top() || child->geometry().bottom() > view.bottom()) {
        EXPECT_TRUE(down->isVisible()) << "the child reaches past the top or the bottom";
    }
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    EXPECT_LE(child->geometry().right(), view.right()) << "right edge out of reach";
    EXPECT_LE(child->geometry().bottom(), view.bottom()) << "bottom edge out of reach";
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    EXPECT_GE(child->x(), 0) << "left edge out of reach";
    EXPECT_GE(child->y(), 0) << "top edge out of reach";
}

} // namespace testsupport
