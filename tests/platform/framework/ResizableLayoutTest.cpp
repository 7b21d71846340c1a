// Anchored controls of a resizable form.
#include "TemplateFixtures.h"

#include "platform/framework/CResizableFormView.h"
#include "platform/framework/CResizableLayout.h"

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

// The host grows by 200 by 200 and later shrinks to 100 by 100 below its design, and each anchor
// keeps its distances from the point it is anchored to.
TEST(CResizableLayout, CornersKeepTheirDistanceFromTheirAnchors)
{
    QWidget host;
    host.resize(400, 300);
    QWidget fixed(&host), stretch(&host), right(&host), half(&host);
    fixed.setGeometry(10, 10, 50, 20);
    stretch.setGeometry(10, 40, 380, 200);
    right.setGeometry(340, 260, 50, 20);
    half.setGeometry(180, 10, 40, 20);

    // The geometries and the 400 by 300 host size set above are the design the anchors measure
    // from.
    CResizableLayout layout(&host);
    layout.AddAnchor(&fixed, TOP_LEFT);
    layout.AddAnchor(&stretch, TOP_LEFT, BOTTOM_RIGHT);
    layout.AddAnchor(&right, BOTTOM_RIGHT);
    layout.AddAnchor(&half, TOP_CENTER, TOP_CENTER);

    host.resize(600, 500);
    // ArrangeLayout is called by hand here, since a plain QWidget host has nothing that calls it
    // on resize.
    layout.ArrangeLayout();
    EXPECT_EQ(fixed.geometry(), QRect(10, 10, 50, 20));
    // Stretch keeps its 10-pixel gaps to the right and bottom, so it is 380+200=580 wide and
    // 200+200=400 high; right moves by the full growth to 540,460, and half moves by half the
    // width growth, 180+100=280.
    EXPECT_EQ(stretch.geometry(), QRect(10, 40, 580, 400));
    EXPECT_EQ(right.geometry(), QRect(540, 460, 50, 20));
    EXPECT_EQ(half.geometry(), QRect(280, 10, 40, 20));

    host.resize(300, 200); // smaller than designed
    layout.ArrangeLayout();
    // The shrink follows the same rules: stretch is 380-100=280 wide and 200-100=100 high, and
    // right moves to 240,160.
    EXPECT_EQ(stretch.geometry(), QRect(10, 40, 280, 100));
    EXPECT_EQ(right.geometry(), QRect(240, 160, 50, 20));
}

TEST(CResizableFormView, AnchorsFollowResizeEvents)
{
    CResizableFormView form(dialog(
        1001, "", QSize(200, 100),
        {control(1, "listview", "", QRect(5, 5, 190, 70)), control(2, "button", "&Osveži", QRect(145, 80, 50, 14))},
        {"child"}));
    // Create builds the template's controls, and the form's size then equals the template's size
    // in pixels.
    ASSERT_TRUE(form.Create(nullptr));
    const QSize designed = form.size();
    EXPECT_EQ(designed, form.GetTemplatePixelSize());
    ASSERT_TRUE(form.AddAnchor(1, TOP_LEFT, BOTTOM_RIGHT));
    ASSERT_TRUE(form.AddAnchor(2, BOTTOM_RIGHT));
    // An id that is not in the template returns false.
    EXPECT_FALSE(form.AddAnchor(99, TOP_LEFT));
    const QRect list = form.GetDlgItem(1)->geometry();
    const QRect button = form.GetDlgItem(2)->geometry();

    form.show();
    // Resize events move the anchored controls without an ArrangeLayout call: the list grows by
    // 100 by 50, and the button moves by the same amount.
    form.resize(designed + QSize(100, 50));
    EXPECT_EQ(form.GetDlgItem(1)->geometry(), list.adjusted(0, 0, 100, 50));
    EXPECT_EQ(form.GetDlgItem(2)->geometry(), button.translated(100, 50));
}
