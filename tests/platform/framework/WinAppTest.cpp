// The application object: profile functions and the application-wide message filter.
#include "platform/framework/CWinApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// App counts key presses sent to target and returns swallow for them, so a test can choose whether
// they stop there. Every other event, and key presses aimed elsewhere, go to the base filter
// unchanged.
class App : public CWinApp
{
public:
    bool PreTranslateMessage(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == target) {
            ++seen;
            return swallow;
        }
        return CWinApp::PreTranslateMessage(watched, event);
    }
    QObject* target = nullptr;
    int seen = 0;
    bool swallow = true;
};

class KeyWidget : public QWidget
{
public:
    // KeyWidget counts the key presses that reach it, so the test can tell whether the filter let
    // one through.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    int keys = 0;
};

} // namespace

TEST(CWinApp, ProfileNameComesFromTheTitleStringAndValuesRoundTrip)
{
    App app;
    // Before SetRegistryKey there is no profile: a read gives the default and a write fails.
    EXPECT_EQ(app.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Language"), 7), 7); // no key yet
    EXPECT_FALSE(app.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Language"), 1));
    app.SetRegistryKey(QStringLiteral("Tivalmor"));
    // After SetRegistryKey, both names come from the title string and not from the key passed in.
    EXPECT_EQ(app.m_pszAppName, QStringLiteral("Quorvanel"));
    EXPECT_EQ(app.m_pszProfileName, QStringLiteral("Quorvanel"));
    ASSERT_TRUE(app.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Language"), 1));
    ASSERT_TRUE(
        app.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("PhotoFolder"), QStringLiteral("/foto/")));
    const QByteArray placement(44, '\x01');
    ASSERT_TRUE(app.WriteProfileBinary(QStringLiteral("Settings"), QStringLiteral("QNPlacement"), placement));

    // A second App with the same key reads back what the first one wrote, so the values outlive
    // the object that wrote them.
    App other;
    other.SetRegistryKey(QStringLiteral("Tivalmor"));
    EXPECT_EQ(other.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Language"), 0), 1);
    EXPECT_EQ(other.GetProfileString(QStringLiteral("Settings"), QStringLiteral("PhotoFolder")),
              QStringLiteral("/foto/"));
    EXPECT_EQ(other.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("QNPlacement")), placement);
    // A missing binary value comes back as an empty optional, not as an empty array.
    EXPECT_FALSE(other.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Missing")).has_value());
}

TEST(CWinApp, MessageFilterSeesEventsBeforeTheirReceiver)
{
    App app;
    // Constructing an App makes it the object that AfxGetApp returns.
    EXPECT_EQ(AfxGetApp(), &app);
    KeyWidget widget;
    app.target = &widget;
    app.InstallMessageFilter();
    // A second install must not filter each event twice: seen rises by one per send.
    app.InstallMessageFilter(); // once only

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&widget, &key);
    EXPECT_EQ(app.seen, 1);
    EXPECT_EQ(widget.keys, 0);

    app.swallow = false;
    QApplication::sendEvent(&widget, &key);
    EXPECT_EQ(app.seen, 2);
    EXPECT_EQ(widget.keys, 1);
}

TEST(CWinApp, ExitCommandClosesTheMainWindow)
{
    App app;
    QWidget main;
    main.show();
    app.m_pMainWnd = &main;
    // With this command number, OnCmdMsg reports the command as handled and hides the main window.
    EXPECT_TRUE(app.OnCmdMsg(57665));
    EXPECT_FALSE(main.isVisible());
}
