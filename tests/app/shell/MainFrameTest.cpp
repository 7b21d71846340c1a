// The main frame: bars, tray menu, placement, hiding, activation, drops and the image lists.
#include "ResourceIds.h"
#include "ShellPreviewTemplate.h"
#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CommandRouter.h"
#include "platform/instance/ActivationChannel.h"
#include "platform/profile/WindowPlacement.h"
#include "platform/resources/ResourceModule.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using platform::framework::CommandRouter;
using platform::profile::WindowPlacement;

namespace {

// Profile value name, in settings::kSectionName, under which the frame's placement bytes are read
// and written.
const QString kPlacement = QLatin1String(settings::kQNPlacement);

// One menu entry reduced to its text and an id, so a menu can be compared with a literal list.
struct Item
{
    QString text;
    int id; // 0 separator, -1 popup
};

// Flattens only the top level of a menu. Submenus become -1 and are not walked, so nested menus
// are checked by separate calls on action->menu(). Plain commands take their id from the action's
// data, and toInt() gives 0 when no data was set.
QList<Item> Items(const QMenu* menu)
{
    QList<Item> items;
    for (const QAction* action : menu->actions())
        items.append({action->text(), action->isSeparator() ? 0 : action->menu() ? -1 : action->data().toInt()});
    return items;
}

// Sizes are asserted first, so the index loop never reads past either list. Separators compare by
// id only and their text is skipped, which lets expected lists write them as {{}, 0}.
void ExpectItems(const QMenu* menu, const QList<Item>& expected)
{
    ASSERT_NE(menu, nullptr);
    const QList<Item> actual = Items(menu);
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].id, expected[i].id);
        if (expected[i].id != 0) {
            EXPECT_EQ(actual[i].text, expected[i].text);
        }
    }
}

// Processes events for ms, and for a few rounds at least: a chain of posted events and zero timers (a
// window state change that hides the window) runs out even when one round takes longer than ms.
void Settle(int ms = 50)
{
    QElapsedTimer timer;
    timer.start();
    // The loop stops only when both hold: five rounds done and ms elapsed. Each round may wait up
    // to 10 ms for events.
    for (int round = 0; round < 5 || timer.elapsed() < ms; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every test starts from empty settings, no connection string, no tray and a pending first show;
// the frame is deleted afterwards.
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::TestEnvironment::instance()->clearSettings();
        theApp.SetRegistryKey(QLatin1String(settings::kRegistryKey));
        theApp.m_strConnection.clear();
        // Tests that need the tray turn it on themselves, so the default is the path without a
        // notification area.
        C_MainFrame::SetTrayPresentForTesting(false);
        // Re-arms the once-per-process placement restore, so each test's first show reads the
        // stored placement.
        C_MainFrame::SetFirstShowForTesting(true);
    }
    void TearDown() override
    {
        // frame is a QPointer, so this deletes nothing when the frame already went away, as after
        // ID_APP_EXIT, or when a test deleted it.
        delete frame;
        // Resets the tray flag so a test that turned it on leaves no trace for the next one.
        C_MainFrame::SetTrayPresentForTesting(false);
    }
    // Makes and loads a new frame and registers it as the main window, but does not show it. Any
    // earlier pointer is overwritten, so tests delete or exit the old frame first.
    C_MainFrame* Create()
    {
        frame = new C_MainFrame;
        EXPECT_TRUE(frame->LoadFrame(ids::IDR_MAINFRAME));
        theApp.m_pMainWnd = frame;
        return frame;
    }
    // The QAction the frame's command router keeps for a command id.
    QAction* Action(int id) { return frame->GetCommandRouter().action(id); }

    // Turns null when the frame is deleted elsewhere, which the exit test checks.
    QPointer<C_MainFrame> frame;
};

} // namespace

TEST_F(MainFrameTest, MenusToolbarAndTrayCarryTheSerbianTextsAndIds)
{
    Create();
    const QMenu* menu = frame->GetDefaultMenuHandle();
    // The top level holds three popups, so each entry is expected with id -1.
    ExpectItems(menu, {{QStringLiteral("&Fajl"), -1}, {QStringLiteral("&Vidi"), -1}, {QStringLiteral("P&omoć"), -1}});
    ExpectItems(menu->actions()[0]->menu(), {{QStringLiteral("Kraj"), ids::ID_APP_EXIT}});
    // Jezik/Language is a popup whose own contents are not checked here.
    ExpectItems(menu->actions()[1]->menu(), {{QStringLiteral("&Toolbar"), ids::ID_VIEW_TOOLBAR},
                                             {QStringLiteral("&Statusna linija"), ids::ID_VIEW_STATUS_BAR},
                                             {{}, 0},
                                             {QStringLiteral("&Pregled"), ids::ID_VIEW_PREVIEW},
                                             {QStringLiteral("Opcije..."), ids::ID_VIEW_OPTIONS},
                                             {QStringLiteral("Jezik/Language"), -1}});
    ExpectItems(menu->actions()[2]->menu(), {{QStringLiteral("&O Quorvanel..."), ids::ID_APP_ABOUT}});

    // The tray menu has its own order, with the show-window entry between two separators.
    ExpectItems(frame->GetTrayMenu(), {{QStringLiteral("&O Quorvanel..."), ids::ID_APP_ABOUT},
                                       {QStringLiteral("Opcije..."), ids::ID_VIEW_OPTIONS},
                                       {{}, 0},
                                       {QStringLiteral("Prikaži glavni prozor"), ids::ID_SHOW_MAINWINDOW},
                                       {{}, 0},
                                       {QStringLiteral("Kraj"), ids::ID_APP_EXIT}});
    // The tray's default command is the show-window entry, and the loop below checks that this
    // entry alone is drawn bold.
    EXPECT_EQ(frame->m_TrayIcon.DefaultCommand(), unsigned(ids::ID_SHOW_MAINWINDOW));
    for (QAction* action : frame->GetTrayMenu()->actions())
        EXPECT_EQ(action->font().bold(), action->data().toInt() == ids::ID_SHOW_MAINWINDOW)
            << action->text().toStdString();

    // Toolbar buttons as ids, with 0 for separators: preview, then cascade and tile, then about.
    QList<int> buttons;
    for (const QAction* action : frame->m_wndToolBar->actions())
        buttons.append(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(buttons, (QList<int>{ids::ID_VIEW_PREVIEW, 0, ids::ID_WINDOW_CASCADE, ids::ID_WINDOW_TILE_HORZ, 0,
                                   ids::ID_APP_ABOUT}));
    EXPECT_EQ(frame->m_wndToolBar->windowTitle(), QStringLiteral("ToolBar"));
    EXPECT_FALSE(Action(ids::ID_VIEW_PREVIEW)->icon().isNull());
    EXPECT_FALSE(Action(ids::ID_APP_ABOUT)->icon().isNull());

    // Each tuple is a command id, its status-bar prompt and its tooltip. fromUtf8 is needed
    // because the literals hold non-ASCII letters.
    const std::vector<std::tuple<int, const char*, const char*>> prompts = {
        {ids::ID_VIEW_PREVIEW, "Pregled fotografija", "Pregled"},
        {ids::ID_APP_ABOUT, "Informacije o programu", "O programu"},
        {ids::ID_SHOW_MAINWINDOW, "Prikaži glavni prozor", "Prikaži glavni prozor"},
        {ids::ID_WINDOW_CASCADE, "Poređaj prozore tako da se preklapaju", "Naslaži"},
        {ids::ID_APP_EXIT, "Napuštanje programa", "Kraj rada"},
    };
    for (const auto& [id, status, tip] : prompts) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Action(id)->statusTip(), QString::fromUtf8(status));
        EXPECT_EQ(Action(id)->toolTip(), QString::fromUtf8(tip));
    }
    ASSERT_NE(frame->m_wndStatusBar, nullptr);
    // The first QLabel child of the status bar is taken as the idle-message pane.
    const auto* idle = frame->m_wndStatusBar->findChild<QLabel*>();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->text(), QStringLiteral("Spreman"));
}

TEST_F(MainFrameTest, NotifierIsSetUpFromTheSkin)
{
    Create();
    const auto& notifier = frame->m_wndNotifier;
    // The expected values are those of the skin the frame loads when it is created.
    EXPECT_EQ(notifier.SkinSize(), QSize(100, 70));
    EXPECT_EQ(notifier.TextRect(), QRect(QPoint(8, 20), QPoint(91, 61))); // left 8, top 20, right 92, bottom 62
    EXPECT_TRUE(notifier.NormalFont().bold());
    // EXPECT_DOUBLE_EQ is used because a fractional point size is kept as a double.
    EXPECT_DOUBLE_EQ(notifier.NormalFont().pointSizeF(), 8.5);
    EXPECT_EQ(notifier.NormalTextColor(), QColor(255, 255, 255));
}

TEST_F(MainFrameTest, PreviewIsEnabledOnlyWithAConnectionString)
{
    Create();
    // The enabled state is refreshed through updateCommand, so it is called again after
    // m_strConnection changes.
    frame->GetCommandRouter().updateCommand(ids::ID_VIEW_PREVIEW);
    EXPECT_FALSE(Action(ids::ID_VIEW_PREVIEW)->isEnabled());
    theApp.m_strConnection = QStringLiteral("Provider=SQLite;Data Source=x.db");
    frame->GetCommandRouter().updateCommand(ids::ID_VIEW_PREVIEW);
    EXPECT_TRUE(Action(ids::ID_VIEW_PREVIEW)->isEnabled());
    // Also cleared here because theApp is global and a later test would otherwise see this value.
    theApp.m_strConnection.clear();
}

TEST_F(MainFrameTest, FirstShowAppliesOnlyAPlacementOfExactly44Bytes)
{
    // A normal rectangle of 640x470 at (40,50). Right and bottom are exclusive, so the width is
    // right - left.
    WindowPlacement saved;
    saved.normalLeft = 40;
    saved.normalTop = 50;
    saved.normalRight = 40 + 640;
    saved.normalBottom = 50 + 470;

    // First pass: only 43 bytes are stored, one short of a full placement. The frame must ignore
    // them, so its size is not 640x470.
    theApp.WriteProfileBinary(settings::kSectionName, kPlacement, saved.toBytes().left(43));
    Create()->show();
    Settle();
    EXPECT_NE(frame->geometry().size(), QSize(640, 470));
    delete frame;

    // The first show used up the once-only restore, so it is re-armed for the second pass.
    C_MainFrame::SetFirstShowForTesting(true);
    // Second pass: all 44 bytes are stored and are applied as the normal geometry.
    theApp.WriteProfileBinary(settings::kSectionName, kPlacement, saved.toBytes());
    Create()->show();
    Settle();
    EXPECT_EQ(frame->normalGeometry(), QRect(40, 50, 640, 470));

    // Only once per process: a later show keeps what the user did.
    frame->resize(500, 400);
    frame->hide();
    frame->show();
    Settle();
    EXPECT_EQ(frame->size(), QSize(500, 400));
}

TEST_F(MainFrameTest, DestroyWindowSavesThePlacementAs44Bytes)
{
    Create()->show();
    Settle();
    // The geometry is set after the show, so the saved normal rectangle carries 600x450 as right -
    // left and bottom - top.
    frame->setGeometry(30, 40, 600, 450);
    Settle();
    // DestroyWindow writes the placement. The bytes are read back from the same profile value.
    ASSERT_TRUE(frame->DestroyWindow());
    const auto bytes = theApp.GetProfileBinary(settings::kSectionName, kPlacement);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 44);
    const auto placement = WindowPlacement::fromBytes(*bytes);
    ASSERT_TRUE(placement.has_value());
    // The length field inside the bytes also says 44.
    EXPECT_EQ(placement->length, 44);
    EXPECT_EQ(placement->normalRight - placement->normalLeft, 600);
    EXPECT_EQ(placement->normalBottom - placement->normalTop, 450);
}

TEST_F(MainFrameTest, CloseBoxAndMinimiseHideToTheTrayAndTheProgramGoesOn)
{
    // With a tray present, SC_CLOSE hides the window as minimised instead of closing it, and the
    // notifier comes up with the active message.
    C_MainFrame::SetTrayPresentForTesting(true);
    Create()->show();
    Settle();
    frame->OnSysCommand(C_MainFrame::SC_CLOSE);
    EXPECT_FALSE(frame->isVisible());
    // The window is hidden and also marked minimised.
    EXPECT_TRUE(frame->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(frame->m_wndNotifier.Text(), QStringLiteral("Quorvanel je aktivan"));
    EXPECT_NE(frame->m_wndNotifier.CurrentState(), platform::shell::CTaskbarNotifier::State::Hidden);
    EXPECT_FALSE(frame->IsDestroyed());

    // OnShowMainWindow both shows the window and clears the minimised state.
    frame->OnShowMainWindow();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);

    frame->OnSysCommand(C_MainFrame::SC_MINIMIZE);
    EXPECT_FALSE(frame->isVisible());
    // The tray's ID_SHOW_MAINWINDOW command leads to the same restore.
    frame->GetCommandRouter().execute(ids::ID_SHOW_MAINWINDOW);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, WithoutANotificationAreaTheWindowMinimisesToTheTaskBar)
{
    Create()->show();
    Settle();
    // SetUp left the tray absent, so the frame has no tray icon.
    ASSERT_FALSE(frame->HasTrayIcon());
    // Both commands leave a visible window that is minimised to the task bar. Each is undone by
    // OnShowMainWindow before the next one runs.
    for (int command : {C_MainFrame::SC_MINIMIZE, C_MainFrame::SC_CLOSE}) {
        SCOPED_TRACE(command);
        frame->OnSysCommand(command);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->windowState() & Qt::WindowMinimized);
        frame->OnShowMainWindow();
        EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);
    }
    // The notifier text is set on this path too.
    EXPECT_EQ(frame->m_wndNotifier.Text(), QStringLiteral("Quorvanel je aktivan"));
}

TEST_F(MainFrameTest, ASecondStartsActivationShowsTheHiddenWindow)
{
    C_MainFrame::SetTrayPresentForTesting(true);
    Create()->show();
    Settle();
    frame->OnSysCommand(C_MainFrame::SC_CLOSE);
    ASSERT_FALSE(frame->isVisible());
    // Once hidden, the frame must listen for activation from a second start; sendActivate finds it
    // by the activation window title.
    ASSERT_TRUE(frame->m_wndHidden.IsListening());
    EXPECT_TRUE(
        platform::instance::ActivationChannel::sendActivate(1000, QLatin1String(settings::kActivationWindowTitle)));
    QElapsedTimer timer;
    timer.start();
    // Activation arrives through the event loop, so events are pumped until the frame shows or
    // 2000 ms pass.
    while (!frame->isVisible() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, ExitCommandClosesDocumentsAndDestroysTheFrame)
{
    Create()->show();
    Settle();
    frame->GetCommandRouter().execute(ids::ID_APP_EXIT);
    // Right after exit the frame may already be gone or only marked destroyed with deletion
    // pending. After Settle the pointer must be null.
    EXPECT_TRUE(frame.isNull() || frame->IsDestroyed());
    Settle();
    EXPECT_TRUE(frame.isNull());
    // Exit also clears the app's main-window pointer and leaves a saved placement.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(theApp.GetProfileBinary(settings::kSectionName, kPlacement).has_value());
}

TEST_F(MainFrameTest, DroppedFilesOpenPreviewsWithoutBeingRead)
{
    Create()->show();
    // The test owns the template. SetMDIFrame ties it to this frame, and m_pPreviewTemplate makes
    // it the template the drop uses.
    std::unique_ptr<platform::framework::CMultiDocTemplate> docTemplate(CreateShellPreviewTemplate());
    docTemplate->SetMDIFrame(frame);
    theApp.m_pPreviewTemplate = docTemplate.get();
    ASSERT_TRUE(frame->acceptDrops());

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.qnp"));
    const QString b = dir.filePath(QStringLiteral("b.qnp"));
    // Both files hold text that is not a preview. Two documents opening from them shows the drop
    // does not parse the files.
    for (const QString& path : {a, b}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a preview");
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // sendEvent delivers at once, so acceptance can be checked on the next line.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    // One document for each dropped URL.
    EXPECT_EQ(docTemplate->GetDocuments().size(), 2);
    // Nothing is written to a dropped file either.
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a preview"));
    // The documents are closed and the app pointer cleared before the template is destroyed at the
    // end of the scope.
    docTemplate->CloseAllDocuments(true);
    theApp.m_pPreviewTemplate = nullptr;
}

TEST_F(MainFrameTest, ToolBarImageListsFollowTheCommonControlsVersion)
{
    Create();
    // No comctl32 here: version 0, the old strip with its disabled images.
    frame->SetToolBarImageLists();
    const QIcon icon = Action(ids::ID_VIEW_PREVIEW)->icon();
    ASSERT_FALSE(icon.isNull());
    // The expected image is the first 16x16 cell of the old strip, which belongs to the toolbar's
    // first button, preview.
    const QImage oldStrip = platform::resources::ResourceModule::current().bitmap(ids::IDB_TOOLBAR_OLD);
    // Both images are converted to ARGB32, so pixel() values compare in one format.
    const QImage expected = oldStrip.copy(0, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);
    const QImage applied = icon.pixmap(16, 16, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    // Compare a pixel that is not the transparent colour.
    bool compared = false;
    for (int y = 0; y < 16 && !compared; ++y) {
        for (int x = 0; x < 16 && !compared; ++x) {
            // The mask drops alpha, so a pixel of the transparent colour is skipped whatever its
            // alpha. The first other pixel is compared and ends both loops.
            if ((expected.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) {
                EXPECT_EQ(applied.pixel(x, y), expected.pixel(x, y));
                compared = true;
            }
        }
    }
    // Fails when the whole cell is the transparent colour, so that no pixel was compared.
    EXPECT_TRUE(compared);
    // The old strip also supplies the disabled images.
    EXPECT_FALSE(icon.pixmap(16, 16, QIcon::Disabled).isNull());
    // A second call keeps working with the lists built by the first.
    frame->SetToolBarImageLists();
    EXPECT_FALSE(Action(ids::ID_APP_ABOUT)->icon().isNull());
}

TEST_F(MainFrameTest, ExitWhileHiddenComesBackMinimisedWithATaskBarEntry)
{
    // "Kraj" from the tray after the close box: the hidden, minimised placement is saved.
    C_MainFrame::SetTrayPresentForTesting(true);
    Create()->show();
    Settle();
    frame->OnSysCommand(C_MainFrame::SC_CLOSE);
    ASSERT_FALSE(frame->isVisible());
    // Exit from the tray while hidden: the saved showCmd must be minimised.
    frame->GetCommandRouter().execute(ids::ID_APP_EXIT);
    Settle();
    const auto saved =
        WindowPlacement::fromBytes(theApp.GetProfileBinary(settings::kSectionName, kPlacement).value_or(QByteArray()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->showCmd, platform::profile::SW_SHOWMINIMIZED);

    // The next start comes up minimised and stays on the task bar.
    C_MainFrame::SetFirstShowForTesting(true);
    Create()->show();
    Settle();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMinimized);

    // The minimise box (a state change from the window system) still hides it to the tray.
    frame->showNormal();
    Settle();
    ASSERT_TRUE(frame->isVisible());
    // The state is set on the QWindow, as the window system would, not through OnSysCommand. This
    // tests the state-change path that hides the frame.
    frame->windowHandle()->setWindowStates(Qt::WindowMinimized);
    Settle();
    EXPECT_FALSE(frame->isVisible());
    delete frame;

    // Without a notification area the same placement comes up normal.
    C_MainFrame::SetTrayPresentForTesting(false);
    C_MainFrame::SetFirstShowForTesting(true);
    // The minimised placement read earlier is written back, so the third frame starts from the
    // same bytes whatever the second one saved.
    theApp.WriteProfileBinary(settings::kSectionName, kPlacement, saved->toBytes());
    Create()->show();
    Settle();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);
}

TEST_F(MainFrameTest, AnImpossiblePlacementIsFittedToTheScreenAndSavedBackFitted)
{
    // Available geometry excludes task bars. Each fitted rectangle must fit inside it and have its
    // centre on it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Three cases: the largest int size, one far past the bottom right stored as hidden, and one
    // far to the top left stored as maximised.
    const struct
    {
        const char* name;
        int showCmd;
        std::int32_t left, top, right, bottom;
    } cases[] = {
        {"largest int size", platform::profile::SW_SHOWNORMAL, 0, 0, 2147483647, 2147483647},
        {"far off, hidden", platform::profile::SW_HIDE, 50000, 50000, 50640, 50480},
        {"far off the other way", platform::profile::SW_SHOWMAXIMIZED, -5000, -5000, -4360, -4520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPlacement stored;
        stored.showCmd = c.showCmd;
        stored.normalLeft = c.left;
        stored.normalTop = c.top;
        stored.normalRight = c.right;
        stored.normalBottom = c.bottom;
        theApp.WriteProfileBinary(settings::kSectionName, kPlacement, stored.toBytes());
        C_MainFrame::SetFirstShowForTesting(true);
        Create()->show();
        Settle();
        EXPECT_TRUE(frame->isVisible());
        // normalGeometry is checked because in the maximised case the current geometry is the
        // maximised one.
        const QRect normal = frame->normalGeometry();
        EXPECT_LE(normal.width(), area.width());
        EXPECT_LE(normal.height(), area.height());
        EXPECT_TRUE(area.contains(normal.center()));

        // DestroyWindow saves the fitted placement back under the same value.
        ASSERT_TRUE(frame->DestroyWindow());
        delete frame;
        const auto saved = WindowPlacement::fromBytes(
            theApp.GetProfileBinary(settings::kSectionName, kPlacement).value_or(QByteArray()));
        ASSERT_TRUE(saved.has_value());
        // Built with inclusive corners, hence the -1, so the QRect width equals right - left.
        const QRect back(QPoint(saved->normalLeft, saved->normalTop),
                         QPoint(saved->normalRight - 1, saved->normalBottom - 1));
        EXPECT_LE(back.width(), area.width());
        EXPECT_TRUE(area.contains(back.center()));
        // A hidden showCmd is not saved back, so the next start is visible.
        EXPECT_NE(saved->showCmd, platform::profile::SW_HIDE);
    }
}

TEST_F(MainFrameTest, BarsKeepTheirVisibilityAcrossARestart)
{
    const struct
    {
        const char* name;
        int command;
    } cases[] = {
        {"status bar", ids::ID_VIEW_STATUS_BAR},
        {"toolbar", ids::ID_VIEW_TOOLBAR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears settings, because the previous case's exit saved its bar state.
        testsupport::TestEnvironment::instance()->clearSettings();
        Create()->show();
        Settle();
        QWidget* bar =
            c.command == ids::ID_VIEW_STATUS_BAR ? static_cast<QWidget*>(frame->m_wndStatusBar) : frame->m_wndToolBar;
        QWidget* other =
            c.command == ids::ID_VIEW_STATUS_BAR ? static_cast<QWidget*>(frame->m_wndToolBar) : frame->m_wndStatusBar;
        frame->GetCommandRouter().execute(c.command);
        // isVisibleTo(frame) checks the bar's own visibility within the frame, whether or not the
        // frame is on screen.
        ASSERT_FALSE(bar->isVisibleTo(frame));
        // Exit saves the bar state and destroys the frame. Settle lets any pending deletion finish
        // before the next Create.
        frame->GetCommandRouter().execute(ids::ID_APP_EXIT);
        Settle();

        Create()->show();
        Settle();
        // Pointers are fetched again from the new frame, because the old bars went away with the
        // old frame.
        bar = c.command == ids::ID_VIEW_STATUS_BAR ? static_cast<QWidget*>(frame->m_wndStatusBar) : frame->m_wndToolBar;
        other =
            c.command == ids::ID_VIEW_STATUS_BAR ? static_cast<QWidget*>(frame->m_wndToolBar) : frame->m_wndStatusBar;
        EXPECT_FALSE(bar->isVisibleTo(frame));
        EXPECT_TRUE(other->isVisibleTo(frame));
        // After updateCommand the menu check mark follows the restored, hidden bar.
        frame->GetCommandRouter().updateCommand(c.command);
        EXPECT_FALSE(Action(c.command)->isChecked());
        delete frame;
    }
}

TEST_F(MainFrameTest, BarStateOfThePreviousVersionStillLoads)
{
    // QMainWindow's state alone, with the toolbar hidden, as saved before the status bar was kept.
    Create();
    // Only the toolbar is hidden. Only QMainWindow::saveState is written, under the value name
    // State in kQNBars.
    frame->m_wndToolBar->hide();
    theApp.WriteProfileBinary(QLatin1String(settings::kQNBars), QStringLiteral("State"), frame->saveState());
    delete frame;

    Create()->show();
    Settle();
    // The toolbar comes back hidden, and the status bar, which that state does not cover, stays
    // visible.
    EXPECT_FALSE(frame->m_wndToolBar->isVisibleTo(frame));
    EXPECT_TRUE(frame->m_wndStatusBar->isVisibleTo(frame));
}

TEST_F(MainFrameTest, MdiTitleNamesTheActivePreviewOnceAndInBracketsWhileMaximised)
{
    Create()->show();
    std::unique_ptr<platform::framework::CMultiDocTemplate> docTemplate(CreateShellPreviewTemplate());
    docTemplate->SetMDIFrame(frame);
    // An empty path opens a new untitled preview. The frame title joins the app name and the
    // document title with " - ".
    ASSERT_NE(docTemplate->OpenDocumentFile(QString(), true), nullptr);
    Settle();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quorvanel - Pregled1"));

    auto* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    child->showMaximized();
    Settle();
    // While the active child is maximised, its title appears in brackets.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quorvanel - [Pregled1]"));

    // A second preview opens maximised too; the title follows the active one.
    ASSERT_NE(docTemplate->OpenDocumentFile(QString(), true), nullptr);
    Settle();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quorvanel - [Pregled2]"));

    frame->MDIGetActive()->showNormal();
    Settle();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quorvanel - Pregled2"));
    docTemplate->CloseAllDocuments(true);
    Settle();
    // With no documents left, the title is the app name alone.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quorvanel"));
}
