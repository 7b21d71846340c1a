/*
 * Runs the delayed-start countdown in a dialog driven by its own polling loop instead of a modal
 * event loop. RunCountdown creates and centres the dialog, then on each pass writes the remaining
 * seconds through m_strSeconds and UpdateData, dispatches pending events and sleeps. Only the
 * IDCANCEL button ends it early, by way of OnCancel setting m_bStop, which the loop reads after
 * each dispatch.
 */
#include "app/CD_DelayStart.h"

#include "ResourceIds.h"
#include "app/core/DelayCountdown.h"
#include "platform/core/Logging.h"
#include "platform/framework/DataExchange.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>

using namespace platform::framework;

CD_DelayStart::CD_DelayStart(QWidget* parent) : CDialog(ids::IDD_DELAY_START, parent)
{
    // A caption without a system menu: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void CD_DelayStart::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, ids::IDC_SECONDS, m_strSeconds);
}

void CD_DelayStart::OnCancel()
{
    // Set before the base call so the loop sees the click on its next check after processEvents.
    m_bStop = true;
    CDialog::OnCancel();
}

void CD_DelayStart::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        CDialog::keyPressEvent(event);
    }
}

void CD_DelayStart::closeEvent(QCloseEvent* event)
{
    // Ignoring every close keeps the dialog up, because closing it would not stop the loop.
    event->ignore();
}

bool CD_DelayStart::RunCountdown(int nSeconds, const std::function<bool()>& bEndNow)
{
    CD_DelayStart dlg;
    if (!dlg.Create(nullptr))
        return false;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dlg.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dlg.move(frame.topLeft());
    }
    // A default button would take Enter before the dialog sees it.
    if (auto* button = dlg.DlgItem<QPushButton>(ids::IDCANCEL)) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    dlg.show();
    dlg.raise();
    qCDebug(lcQuorvanel) << "delayed start countdown shown";

    DelayCountdown countdown(nSeconds);
    while (countdown.Running()) {
        dlg.m_strSeconds = QString::number(countdown.Remaining());
        dlg.UpdateData(false);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (dlg.m_bStop || (bEndNow && bEndNow()))
            break;
        QThread::msleep(DelayCountdown::SleepMs);
        countdown.AfterSleep();
    }
    // False when the time ran out, when bEndNow ended it, or when the dialog could not be created.
    return dlg.m_bStop;
}
