// The about box, the lock countdown and the delayed-start countdown.
#include "ResourceIds.h"
#include "app/CAboutDlg.h"
#include "app/CD_DelayStart.h"
#include "app/CD_Lock.h"
#include "app/QuorvanelApp.h"
#include "platform/shell/SplashWnd.h"
#include "platform/shell/WorkstationLock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Returns the first visible top-level widget of the given dialog type, or null. Modal dialogs run
// their own event loop, so the tests reach them only from timers.
template<class Dialog> Dialog* VisibleDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dlg = qobject_cast<Dialog*>(widget); dlg && dlg->isVisible())
            return dlg;
    }
    return nullptr;
}

// Runs fn on the dialog shown after delayMs. The returned timer bounds the request: one still pending
// when it goes (its dialog ended sooner) never reaches a later dialog.
template<class Dialog, class Fn> [[nodiscard]] std::unique_ptr<QTimer> WithDialogAfter(int delayMs, Fn fn)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // fn is copied into the slot, so anything it captures by reference must outlive the timer. The
    // dialog is looked up only when the timer fires, because it appears only after the caller has
    // entered its modal loop.
    QObject::connect(timer.get(), &QTimer::timeout, [fn] {
        if (Dialog* dlg = VisibleDialog<Dialog>())
            fn(dlg);
    });
    timer->start(delayMs);
    return timer;
}

// Swaps the platform starter that would launch the screen lock for a recorder, so no test locks
// the session. The mutex guards the list because the lock worker may call the starter from its own
// thread while the test reads calls().
class LockRecorder
{
public:
    LockRecorder()
    {
        platform::shell::SetDetachedStarterForTesting([this](const QString& program, const QStringList& args) {
            const QMutexLocker lock(&m_mutex);
            m_calls.append(program + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
            return true;
        });
    }
    // Restores the default starter, so a starter that captured a destroyed recorder is never
    // called later.
    ~LockRecorder() { platform::shell::SetDetachedStarterForTesting({}); }
    QStringList calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
};

QString LockText(const CD_Lock* dlg)
{
    return dlg->GetDlgItemText(ids::IDC_LOCK_TEXT);
}

// Runs the lock dialog for nSeconds, recording each text the static shows (the empty one left out).
QStringList RunLockDialog(CD_Lock& dlg, int nSeconds, qint64* elapsedMs = nullptr)
{
    // m_nSeconds has to be set before DoModal, which starts the count from it.
    dlg.m_nSeconds = nSeconds;
    QStringList texts;
    QTimer poll;
    // A 20 ms poll, well under a second, catches each per-second text. Only visible, non-empty
    // texts that differ from the last one are kept.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QString text = LockText(&dlg);
        if (dlg.isVisible() && !text.isEmpty() && (texts.isEmpty() || texts.last() != text))
            texts.append(text);
    });
    poll.start(20);
    QElapsedTimer timer;
    timer.start();
    // DoModal blocks in its own event loop, which also serves the poll timer and any
    // WithDialogAfter timers.
    dlg.DoModal();
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    return texts;
}

} // namespace

TEST(AboutDialog, ShowsTheProgramVersion)
{
    QString shown;
    const auto closeLater = WithDialogAfter<CAboutDlg>(0, [&](CAboutDlg* dlg) {
        shown = dlg->GetDlgItemText(ids::IDC_VERSION);
        dlg->EndDialog(ids::IDOK);
    });
    // OnAppAbout shows the about box modally. The zero-delay timer fires inside its loop, reads
    // the version and closes it.
    theApp.OnAppAbout();
    EXPECT_EQ(shown, QStringLiteral("3.12.2"));
}

TEST(LockDialog, CountsDownEverySecondThenLocksAndCloses)
{
    LockRecorder recorder;
    CD_Lock dlg;
    qint64 elapsed = 0;
    // With two seconds, only the texts for 2 and 1 appear, never 0, and then the starter is called
    // once.
    const QStringList texts = RunLockDialog(dlg, 2, &elapsed);
    // Never the template's "Zaključavanje radne stanice za %d sekundi...".
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Locking workstation in 2 seconds..."),
                                  QStringLiteral("Locking workstation in 1 seconds...")}));
    // Roughly two seconds; the upper bound leaves room for a loaded machine.
    EXPECT_GE(elapsed, 1900);
    EXPECT_LT(elapsed, 3500);
    EXPECT_EQ(recorder.calls(), QStringList{QStringLiteral("loginctl lock-session")});
    // Both shared globals are back at rest once the dialog has closed.
    EXPECT_FALSE(g_bLockCountdown);
    EXPECT_EQ(g_pLockThread, nullptr);
}

TEST(LockDialog, CancelPathsNeverLock)
{
    // Odustani, Esc and the close box all reach OnCancel.
    const std::vector<std::pair<const char*, std::function<void(CD_Lock*)>>> cases = {
        {"button", [](CD_Lock* dlg) { dlg->DlgItem<QPushButton>(ids::IDCANCEL)->click(); }},
        {"escape",
         [](CD_Lock* dlg) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(dlg, &press);
         }},
        {"close box", [](CD_Lock* dlg) { dlg->close(); }},
    };
    // Each path gets a fresh recorder and dialog, and cancels 300 ms into a three-second count.
    for (const auto& [name, cancel] : cases) {
        SCOPED_TRACE(name);
        LockRecorder recorder;
        CD_Lock dlg;
        QString textAfterCancel;
        qint64 cancelMs = -1;
        // The handler times the cancel itself and reads the status text straight after, while the
        // dialog is still the visible one.
        const auto cancelLater = WithDialogAfter<CD_Lock>(300, [&, cancel = cancel](CD_Lock* shown) {
            QElapsedTimer handler;
            handler.start();
            cancel(shown);
            cancelMs = handler.elapsed();
            textAfterCancel = LockText(shown);
        });
        qint64 elapsed = 0;
        RunLockDialog(dlg, 3, &elapsed);
        // Well under the three seconds of the count, so the cancel ended the dialog early.
        EXPECT_LT(elapsed, 2000);
        // The worker is woken from its second: the wait for its end is short.
        EXPECT_GE(cancelMs, 0);
        EXPECT_LT(cancelMs, 250);
        EXPECT_EQ(textAfterCancel, QStringLiteral("Aborting..."));
        // The worker has ended: nothing locks later either.
        QElapsedTimer wait;
        wait.start();
        // Keeps the event loop turning for a while, so a lock request made late or left queued
        // would still reach the recorder.
        while (wait.elapsed() < 1200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(recorder.calls().isEmpty());
        EXPECT_EQ(g_pLockThread, nullptr);
    }
}

TEST(LockDialog, LockNowAndEnterLockAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void(CD_Lock*)>>> cases = {
        {"button", [](CD_Lock* dlg) { dlg->DlgItem<QPushButton>(ids::IDC_LOCK_NOW)->click(); }},
        {"enter",
         [](CD_Lock* dlg) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(dlg, &press);
         }},
    };
    for (const auto& [name, lockNow] : cases) {
        SCOPED_TRACE(name);
        LockRecorder recorder;
        CD_Lock dlg;
        QString textAfter;
        qint64 lockMs = -1;
        // Locking now must return within 250 ms, show the locking text, and call the starter
        // exactly once, well before the five-second count ends.
        const auto lockLater = WithDialogAfter<CD_Lock>(300, [&, lockNow = lockNow](CD_Lock* shown) {
            QElapsedTimer handler;
            handler.start();
            lockNow(shown);
            lockMs = handler.elapsed();
            textAfter = LockText(shown);
        });
        qint64 elapsed = 0;
        RunLockDialog(dlg, 5, &elapsed);
        EXPECT_LT(elapsed, 2500);
        EXPECT_GE(lockMs, 0);
        EXPECT_LT(lockMs, 250);
        EXPECT_EQ(textAfter, QStringLiteral("Locking..."));
        EXPECT_EQ(recorder.calls().size(), 1);
    }
}

TEST(LockDialog, CancelAtTheEndOfTheCountNeitherHangsNorDoublesTheEnd)
{
    // Cancels around the moment the count reaches 0: either the worker locked or the cancel won.
    for (int offset : {960, 990, 1000, 1010, 1040}) {
        SCOPED_TRACE(offset);
        LockRecorder recorder;
        CD_Lock dlg;
        const auto cancelLater = WithDialogAfter<CD_Lock>(
            offset, [](CD_Lock* shown) { shown->DlgItem<QPushButton>(ids::IDCANCEL)->click(); });
        qint64 elapsed = 0;
        RunLockDialog(dlg, 1, &elapsed);
        EXPECT_LT(elapsed, 2500);
        // At most one lock, whichever side won, and the thread pointer and flag are cleared either
        // way.
        EXPECT_LE(recorder.calls().size(), 1);
        EXPECT_EQ(g_pLockThread, nullptr);
        EXPECT_FALSE(g_bLockCountdown);
        // A request queued by the worker must not reach a later dialog.
        QCoreApplication::processEvents();
    }
}

TEST(DelayStart, CountsTheGivenSecondsShowingEachNumber)
{
    QStringList shown;
    QTimer poll;
    // A 50 ms poll catches every shown second, and only changes are recorded.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (CD_DelayStart* dlg = VisibleDialog<CD_DelayStart>()) {
            const QString text = dlg->GetDlgItemText(ids::IDC_SECONDS);
            if (shown.isEmpty() || shown.last() != text)
                shown.append(text);
        }
    });
    poll.start(50);
    QElapsedTimer timer;
    timer.start();
    // RunCountdown returns false when the count runs to its end and true when the button ends it
    // early.
    EXPECT_FALSE(CD_DelayStart::RunCountdown(2));
    const qint64 elapsed = timer.elapsed();
    // Two seconds with some slack, showing 2 and then 1, never 0.
    EXPECT_GE(elapsed, 1950);
    EXPECT_LT(elapsed, 2800);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}

TEST(DelayStart, OnlyTheButtonEndsItEarly)
{
    // Enter and Esc change nothing.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        // Each key goes to the button and then to the dialog; neither shortens the one-second
        // count.
        const auto pressLater = WithDialogAfter<CD_DelayStart>(200, [key](CD_DelayStart* dlg) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(dlg->DlgItem<QPushButton>(ids::IDCANCEL), &press);
            QApplication::sendEvent(dlg, &press);
        });
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(CD_DelayStart::RunCountdown(1));
        EXPECT_GE(timer.elapsed(), 950);
    }

    const auto clickLater = WithDialogAfter<CD_DelayStart>(
        300, [](CD_DelayStart* dlg) { dlg->DlgItem<QPushButton>(ids::IDCANCEL)->click(); });
    QElapsedTimer timer;
    timer.start();
    // A click ends a 30-second count early, so RunCountdown returns true.
    EXPECT_TRUE(CD_DelayStart::RunCountdown(30));
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(DelayStart, TheFirstClickOnTheButtonIsNotTakenByTheSplash)
{
    using platform::shell::CSplashWnd;
    // The application's message filter, as the program's entry installs it before start-up.
    theApp.InstallMessageFilter();
    // A splash is up and the application filter is installed, so the click below checks that the
    // filter lets the button press reach the countdown.
    CSplashWnd::EnableSplash(true);
    QWidget owner;
    QImage image(400, 283, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    CSplashWnd::ShowSplash(&owner, image);
    ASSERT_NE(CSplashWnd::Current(), nullptr);

    const auto clickLater = WithDialogAfter<CD_DelayStart>(300, [](CD_DelayStart* dlg) {
        auto* button = dlg->DlgItem<QPushButton>(ids::IDCANCEL);
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        // The press and release are sent straight to the button at its centre, the pair that makes
        // it emit clicked.
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(CD_DelayStart::RunCountdown(3));
    // A click that the splash took would leave the whole 3 s.
    EXPECT_LT(timer.elapsed(), 2000);
    // The splash goes by its timer meanwhile; the click was the countdown's.
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    // While a splash is still current, a key press is passed to its filter. Pending deferred
    // deletions then run, so whatever was scheduled for deletion goes before the test returns.
    if (CSplashWnd::Current()) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        CSplashWnd::FilterSplashMessage(&key);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
