/*
 * Checks how `CStaticPic` fits an image into its client area and paints it inside a sunken frame,
 * and that `CStaticLabel` takes the application's bold menu font. Expected rectangles are given by
 * exclusive right and bottom edges. The paint tests grab the widget and probe single pixels
 * against the palette's button, dark and light colours. The tests set `m_img` and
 * `theApp.m_fontMenuBold` directly, so the shared font is set before a label is built.
 */
#include "browser/controls/CStaticPic.h"
#include "app/QuorvanelApp.h"
#include "browser/CStaticLabel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using browser::CStaticLabel;
using browser::CStaticPic;

namespace {

struct FitCase
{
    const char* name;
    QSize client;
    QSize image;
    int left, top, right, bottom; // right and bottom exclusive
};

// Fills the whole image with red, so any red pixel probed belongs to the image.
QImage Checkerboard(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST(CStaticPic, ImageRectMatchesTheWorkedExamples)
{
    // Every rectangle stays inside the client size less a one-pixel border. For example, a 10x10
    // image in a 100x100 box fills the 98x98 interior from (1,1).
    const FitCase cases[] = {
        {"wide box, snapshot", {250, 84}, {200, 150}, 70, 1, 180, 83},
        {"tall box, portrait", {81, 97}, {188, 235}, 3, 1, 78, 96},
        {"tall box, snapshot", {81, 97}, {200, 150}, 1, 19, 80, 77},
        {"small image enlarged", {100, 100}, {10, 10}, 1, 1, 99, 99},
        {"odd difference goes right", {101, 50}, {100, 50}, 1, 1, 99, 49},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect rect = CStaticPic::ImageRect(c.client, c.image);
        EXPECT_EQ(rect.left(), c.left);
        EXPECT_EQ(rect.top(), c.top);
        // `QRect::right()` is `left + width - 1`, so the exclusive edge is computed from the width
        // instead.
        EXPECT_EQ(rect.left() + rect.width(), c.right);
        EXPECT_EQ(rect.top() + rect.height(), c.bottom);
    }
}

TEST(CStaticPic, PaintsImageInsideSunkenFrame)
{
    CStaticPic pic;
    pic.resize(250, 84);
    // This is the first fit case, so the image spans columns 70 to 179; the probes at 69/70 and
    // 179/180 check both of its sides.
    pic.m_img.CreateFromImage(Checkerboard({200, 150}));
    const QImage shot = pic.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor face = pic.palette().color(QPalette::Button);
    const QColor shadow = pic.palette().color(QPalette::Dark);
    const QColor light = pic.palette().color(QPalette::Light);

    // Dark on the left and top, light on the right and bottom: the frame looks sunken.
    EXPECT_EQ(shot.pixel(0, 40), shadow.rgb());  // left edge
    EXPECT_EQ(shot.pixel(100, 0), shadow.rgb()); // top edge
    EXPECT_EQ(shot.pixel(249, 40), light.rgb()); // right edge
    EXPECT_EQ(shot.pixel(100, 83), light.rgb()); // bottom edge
    EXPECT_EQ(shot.pixel(30, 40), face.rgb());   // beside the image
    EXPECT_EQ(shot.pixel(69, 40), face.rgb());
    EXPECT_EQ(shot.pixelColor(70, 40), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(179, 40), QColor(Qt::red));
    EXPECT_EQ(shot.pixel(180, 40), face.rgb());
}

TEST(CStaticPic, EmptyOrDisabledImagePaintsBackgroundAndFrameOnly)
{
    CStaticPic pic;
    pic.resize(81, 97);
    const QColor face = pic.palette().color(QPalette::Button);
    // The same widget is drawn first with no image, then with an image disabled. Both times every
    // sampled interior pixel must be the button face, so a disabled image is not drawn.
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "empty");
        if (disabled) {
            pic.m_img.CreateFromImage(Checkerboard({188, 235}));
            pic.m_img.Enable(false);
        }
        const QImage shot = pic.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Samples every fifth pixel inside the one-pixel frame of the 81x97 widget.
        for (int y = 1; y < 96; y += 5) {
            for (int x = 1; x < 80; x += 5)
                ASSERT_EQ(shot.pixel(x, y), face.rgb()) << x << "," << y;
        }
    }
}

TEST(CStaticLabel, UsesTheApplicationsBoldMenuFontAfterTextChanges)
{
    // The shared font is set before the label exists; the label must pick it up when its text
    // changes.
    theApp.m_fontMenuBold = QApplication::font("QMenu");
    theApp.m_fontMenuBold.setWeight(QFont::Bold);
    CStaticLabel label;
    label.setText(QStringLiteral("Petar O'Brien"));
    EXPECT_EQ(label.font().weight(), QFont::Bold);
    EXPECT_EQ(label.font().family(), theApp.m_fontMenuBold.family());
}
