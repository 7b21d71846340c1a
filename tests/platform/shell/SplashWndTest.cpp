/*
 * Tests the splash window. It is shown only while enabled, at most once at a time, and centred on
 * the primary screen's available area. It closes when the filter function is given a key press or
 * a left, right or middle button press, and by itself after about three seconds.
 * CSplashWnd::Current() is the class-wide state every test reads. The fixture re-enables the
 * splash before each test and closes any splash left over afterwards, so no test starts with
 * another's splash.
 */
#include "platform/shell/SplashWnd.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

using platform::shell::CSplashWnd;

namespace {

class KeyTarget : public QWidget
{
public:
    // Number of key presses delivered straight to this widget.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

// The size check below compares the splash against these 400 x 283 pixels.
QImage splashImage()
{
    QImage image(400, 283, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

void waitForSplashToGo(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (CSplashWnd::Current() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Runs pending deferred deletions now, so a closed splash scheduled for deletion is gone
    // before the caller checks a QPointer to it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class SplashWndTest : public testing::Test
{
protected:
    // The enable flag is class-wide and one test turns it off, so each test starts by turning it
    // on again.
    void SetUp() override { CSplashWnd::EnableSplash(true); }
    void TearDown() override
    {
        // A key press through the filter is the way these tests close a splash still showing. The
        // event lives only for this call.
        if (CSplashWnd::Current())
            CSplashWnd::FilterSplashMessage(
                std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier).get());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Owner passed to ShowSplash, living as long as the fixture.
    QWidget owner;
};

TEST_F(SplashWndTest, ShowsOnceCentredWhileEnabled)
{
    // While disabled, ShowSplash creates no window.
    CSplashWnd::EnableSplash(false);
    CSplashWnd::ShowSplash(&owner, splashImage());
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(&owner, splashImage());
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(400, 283));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A tolerance of 1 pixel absorbs the rounding when the odd height 283 is halved.
    EXPECT_LE((splash->geometry().center() - centre).manhattanLength(), 1);

    // A second ShowSplash while one is up keeps the same window rather than adding one.
    CSplashWnd::ShowSplash(&owner, splashImage());
    EXPECT_EQ(CSplashWnd::Current(), splash);
}

TEST_F(SplashWndTest, InputReachesOtherWindowsUntilTheFilterHandsItToTheSplash)
{
    KeyTarget target;
    target.show();
    CSplashWnd::ShowSplash(&owner, splashImage());
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // Not on top of every window: a dialog shown after it is not covered.
    EXPECT_FALSE(CSplashWnd::Current()->windowFlags() & Qt::WindowStaysOnTopHint);

    // The splash filters nothing by itself (a dialog with its own dispatch gets its input)...
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // sendEvent delivers straight to the target without the filter, so the splash stays up.
    QApplication::sendEvent(&target, &press);
    EXPECT_EQ(target.keys, 1);
    EXPECT_NE(CSplashWnd::Current(), nullptr);

    // ...the message loop's filter hands it the first press, which closes it and is swallowed.
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // True means the filter used the press to close the splash. Sending the same event afterwards
    // still reaches the target, so nothing is intercepted any more.
    EXPECT_TRUE(CSplashWnd::FilterSplashMessage(&next));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    QApplication::sendEvent(&target, &next);
    EXPECT_EQ(target.keys, 2);
}

TEST_F(SplashWndTest, OnlyKeyAndButtonPressesCloseIt)
{
    const QPointF at(5, 5);
    // Each case shows a fresh splash, passes one event through the filter, and checks that the
    // return value and the splash's disappearance both match closes.
    const struct
    {
        const char* name;
        std::shared_ptr<QEvent> event;
        bool closes;
    } cases[] = {
        {"key press", std::make_shared<QKeyEvent>(QEvent::KeyPress, Qt::Key_F10, Qt::AltModifier), true},
        {"left press",
         std::make_shared<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                                       Qt::NoModifier),
         true},
        {"right press",
         std::make_shared<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                                       Qt::NoModifier),
         true},
        {"middle press",
         std::make_shared<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton,
                                       Qt::NoModifier),
         true},
        {"non-client left press",
         std::make_shared<QMouseEvent>(QEvent::NonClientAreaMouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                                       Qt::NoModifier),
         true},
        {"back button press",
         std::make_shared<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::BackButton, Qt::BackButton,
                                       Qt::NoModifier),
         false},
        {"key release", std::make_shared<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier), false},
        {"mouse move",
         std::make_shared<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier), false},
        {"button release",
         std::make_shared<QMouseEvent>(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                                       Qt::NoModifier),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSplashWnd::ShowSplash(&owner, splashImage());
        ASSERT_NE(CSplashWnd::Current(), nullptr);
        EXPECT_EQ(CSplashWnd::FilterSplashMessage(c.event.get()), c.closes);
        EXPECT_EQ(CSplashWnd::Current() == nullptr, c.closes);
        // Called by hand to close a splash the event left open before the next case. gtest's own
        // TearDown later finds no splash and only flushes deletions.
        TearDown();
    }
    // Without a splash nothing is swallowed.
    EXPECT_FALSE(CSplashWnd::FilterSplashMessage(cases[0].event.get()));
}

TEST_F(SplashWndTest, ClosesItselfAfterThreeSeconds)
{
    CSplashWnd::ShowSplash(&owner, splashImage());
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    ASSERT_TRUE(splash);
    // At 2.5 s the splash must still exist, and after up to 2 s more (4.5 s in all) it must be
    // gone, bracketing the three-second timeout.
    waitForSplashToGo(2500);
    EXPECT_TRUE(splash);
    waitForSplashToGo(2000);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_FALSE(splash); // deleted once closed
}

} // namespace
