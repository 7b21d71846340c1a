#include "app/CD_Lock.h"

#include "ResourceIds.h"
#include "platform/core/Logging.h"
#include "platform/framework/DataExchange.h"
#include "platform/shell/WorkstationLock.h"

#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

using namespace platform::framework;

std::atomic<bool> g_bLockCountdown{false};
std::thread* g_pLockThread = nullptr;

namespace {

// The worker's second is a wait that the end of the countdown cuts short.
std::mutex g_countdownMutex;
std::condition_variable g_countdownEnded;

// Clears the countdown and wakes the worker; true when the countdown was running.
bool EndCountdown()
{
    bool bRunning = false;
    {
        const std::lock_guard lock(g_countdownMutex);
        bRunning = g_bLockCountdown.exchange(false);
    }
    g_countdownEnded.notify_all();
    return bRunning;
}

// Waits one second, or less when the countdown ends meanwhile.
void WaitOneSecond()
{
    std::unique_lock lock(g_countdownMutex);
    g_countdownEnded.wait_for(lock, std::chrono::seconds(1), [] { return !g_bLockCountdown; });
}

} // namespace

CD_Lock::CD_Lock(QWidget* parent) : CDialog(ids::IDD_LOCK, parent)
{
    MapClicked(ids::IDC_LOCK_NOW, [this] { OnLockNow(); });
}

CD_Lock::~CD_Lock()
{
    // A dialog destroyed while counting (the program is ending) must not lock afterwards.
    EndCountdown();
    StopWorker();
}

void CD_Lock::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, ids::IDC_LOCK_TEXT, m_strText);
}

bool CD_Lock::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_bLockCountdown = true;
    try {
        g_pLockThread = new std::thread(&CD_Lock::LockCountdownThread, this);
    } catch (const std::system_error& error) {
        qCWarning(lcQuorvanel) << "lock countdown not started:" << error.what();
        g_pLockThread = nullptr;
    }
    return true;
}

void CD_Lock::LockCountdownThread(CD_Lock* pDlg)
{
    // Never waits for the dialog's thread: every request is queued.
    while (pDlg->m_nSeconds != 0 && g_bLockCountdown) {
        const int nSeconds = pDlg->m_nSeconds;
        QMetaObject::invokeMethod(
            pDlg, [pDlg, nSeconds] { pDlg->ShowSecondsLeft(nSeconds); }, Qt::QueuedConnection);
        WaitOneSecond();
        --pDlg->m_nSeconds;
    }
    // Exactly one side ends the countdown: this worker, or a button of the dialog.
    if (g_bLockCountdown.exchange(false)) {
        platform::shell::LockWorkStation();
        QMetaObject::invokeMethod(
            pDlg,
            [pDlg] {
                pDlg->StopWorker();
                pDlg->EndDialog(ids::IDCANCEL);
            },
            Qt::QueuedConnection);
    }
}

void CD_Lock::ShowSecondsLeft(int nSeconds)
{
    if (!g_bLockCountdown)
        return;
    m_strText = QStringLiteral("Locking workstation in %1 seconds...").arg(nSeconds);
    UpdateData(false);
}

void CD_Lock::StopWorker()
{
    if (!g_pLockThread)
        return;
    if (g_pLockThread->joinable())
        g_pLockThread->join();
    delete g_pLockThread;
    g_pLockThread = nullptr;
}

void CD_Lock::OnCancel()
{
    if (EndCountdown()) {
        m_strText = QStringLiteral("Aborting...");
        UpdateData(false);
        repaint();
    }
    // Ended or ending: the worker wakes at once, or stopped the countdown itself and is returning.
    StopWorker();
    CDialog::OnCancel();
}

void CD_Lock::OnLockNow()
{
    if (EndCountdown()) {
        m_strText = QStringLiteral("Locking...");
        UpdateData(false);
        repaint();
    }
    StopWorker();
    platform::shell::LockWorkStation();
    EndDialog(ids::IDCANCEL);
}
