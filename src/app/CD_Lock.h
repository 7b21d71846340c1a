// The countdown before the workstation is locked, counted by a worker thread.
//
// Threads and what they own:
// - The dialog's thread (the main thread) owns the dialog, m_strText, static 1001 and g_pLockThread;
//   it starts the worker in OnInitDialog and joins it in OnCancel, OnLockNow, after the worker's own
//   end request, or in the destructor, always after g_bLockCountdown has been cleared.
// - The worker owns m_nSeconds while it runs and only reads g_bLockCountdown; it talks to the dialog by
//   queued requests alone and never waits for the dialog's thread.
// - Exactly one side clears a running g_bLockCountdown (an atomic exchange); the dialog's side also
//   wakes the worker from its one-second wait, so a join returns at once.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

#include <atomic>
#include <thread>

class CD_Lock final : public platform::framework::CDialog
{
    Q_OBJECT
public:
    explicit CD_Lock(QWidget* parent = nullptr);
    ~CD_Lock() override;

    QString m_strText;
    int m_nSeconds = 0; // written by the worker alone while it runs

    void OnLockNow();

protected:
    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    static void LockCountdownThread(CD_Lock* pDlg);
    // Requests from the worker, queued to the dialog's thread.
    void ShowSecondsLeft(int nSeconds);
    void StopWorker();
};

// True while the countdown runs; the dialog's thread clears it, the worker reads it.
extern std::atomic<bool> g_bLockCountdown;
// The worker; owned by the running dialog, freed after the dialog waited for its end.
extern std::thread* g_pLockThread;
