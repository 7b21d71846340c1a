/*
 * Tests the sliding notifier window. The skin bitmap's key-colour pixels are cut out of the window
 * mask, and the font and text rectangle stay as given. The window is frameless and stays on top.
 * Its states run Hidden, Appearing, Waiting, Disappearing and back to Hidden, resting at the
 * bottom-right corner of the available area. configured() creates the notifier and then applies
 * skin, font, colours and text rectangle in one order for each test that needs a skin.
 */
#include "platform/shell/TaskbarNotifier.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using platform::shell::CTaskbarNotifier;
using State = CTaskbarNotifier::State;

namespace {

// A 100 x 70 skin, blue with white 3 x 3 corners and one nearly white pixel.
QImage skinWithWhiteCorners()
{
    QImage skin(100, 70, QImage::Format_RGB32);
    skin.fill(QColor(20, 40, 160));
    // Each block starts 3 pixels before the far edge (97 of 100, 67 of 70), so every 3 x 3 corner
    // reaches column 99 or row 69.
    for (const QPoint corner : {QPoint(0, 0), QPoint(97, 0), QPoint(0, 67), QPoint(97, 67)}) {
        for (int dx = 0; dx < 3; ++dx)
            for (int dy = 0; dy < 3; ++dy)
                skin.setPixelColor(corner + QPoint(dx, dy), Qt::white);
    }
    // One unit away from the white key colour, so this pixel at (50, 0) must stay inside the mask.
    skin.setPixelColor(50, 0, QColor(254, 255, 255));
    return skin;
}

// Polls every 5 ms until the state matches or the deadline passes, and returns whether it was
// reached.
bool waitForState(const CTaskbarNotifier& notifier, State state, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (notifier.CurrentState() != state && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return notifier.CurrentState() == state;
}

CTaskbarNotifier* configured(QWidget* parent)
{
    auto* notifier = new CTaskbarNotifier(parent);
    notifier->CreateNotifier(parent);
    // The size 85 is checked below as 8.5 points, and the font must come out bold and not italic.
    notifier->SetNotifierFont("Tahoma", 85, 1, 1);
    notifier->SetSkinBitmap(skinWithWhiteCorners(), QColor(255, 255, 255));
    notifier->SetNotifierTextColor(Qt::white, Qt::white);
    // Margins of 8 on each side, 20 at the top and 8 at the bottom: 100 - 16 = 84 wide and 70 - 28
    // = 42 high.
    notifier->SetNotifierTextRect(QRect(8, 20, 100 - 16, 70 - 28));
    return notifier;
}

TEST(TaskbarNotifier, SkinShapesTheWindowWithoutItsWhitePixels)
{
    QWidget owner;
    std::unique_ptr<CTaskbarNotifier> notifier(configured(&owner));
    const QRegion shape = notifier->SkinMask();
    EXPECT_EQ(notifier->SkinSize(), QSize(100, 70));
    // Two points from each top corner block and one from each bottom corner must be cut out.
    for (const QPoint cut : {QPoint(0, 0), QPoint(2, 2), QPoint(99, 0), QPoint(97, 2), QPoint(0, 69), QPoint(99, 69)})
        EXPECT_FALSE(shape.contains(cut)) << cut.x() << ',' << cut.y();
    for (const QPoint kept : {QPoint(3, 0), QPoint(0, 3), QPoint(50, 0), QPoint(50, 35), QPoint(96, 69)})
        EXPECT_TRUE(shape.contains(kept)) << kept.x() << ',' << kept.y();
    // The mask set on the widget must be the same region SkinMask reports.
    EXPECT_EQ(notifier->mask(), shape);
}

TEST(TaskbarNotifier, FontAndTextRectAreAsGiven)
{
    QWidget owner;
    std::unique_ptr<CTaskbarNotifier> notifier(configured(&owner));
    EXPECT_EQ(notifier->NormalFont().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(notifier->NormalFont().pointSizeF(), 8.5);
    EXPECT_TRUE(notifier->NormalFont().bold());
    EXPECT_FALSE(notifier->NormalFont().italic());
    EXPECT_EQ(notifier->TextRect(), QRect(8, 20, 84, 42));
    EXPECT_TRUE(notifier->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(notifier->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(notifier->isWindow());
}

TEST(TaskbarNotifier, SlidesInStaysAndSlidesOutAtThePanelCorner)
{
    QWidget owner; // never shown, as the hidden activation window
    std::unique_ptr<CTaskbarNotifier> notifier(configured(&owner));
    EXPECT_EQ(notifier->CurrentState(), State::Hidden);

    // The state turns to Appearing at once, and the window becomes visible.
    notifier->ShowNotifier(QString::fromUtf8("Quorvanel je aktivan"), 100, 300, 100, 1);
    EXPECT_EQ(notifier->CurrentState(), State::Appearing);
    EXPECT_TRUE(notifier->isVisible());
    EXPECT_EQ(notifier->Text(), QString::fromUtf8("Quorvanel je aktivan"));

    ASSERT_TRUE(waitForState(*notifier, State::Waiting, 2000));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(notifier->geometry().size(), QSize(100, 70));
    // While Waiting, the window is fully out with its bottom-right on that of the available area.
    EXPECT_EQ(notifier->geometry().bottomRight(), available.bottomRight());

    ASSERT_TRUE(waitForState(*notifier, State::Disappearing, 2000));
    ASSERT_TRUE(waitForState(*notifier, State::Hidden, 2000));
    EXPECT_FALSE(notifier->isVisible());
}

// With no skin set, ShowNotifier leaves the state Hidden and shows nothing.
TEST(TaskbarNotifier, WithoutSkinNothingIsShown)
{
    CTaskbarNotifier notifier;
    notifier.ShowNotifier("text", 10, 10, 10, 1);
    EXPECT_EQ(notifier.CurrentState(), State::Hidden);
    EXPECT_FALSE(notifier.isVisible());
}

} // namespace
