// The delayed-start countdown shown before the program starts.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

#include <functional>

class CD_DelayStart final : public platform::framework::CDialog
{
    Q_OBJECT
public:
    explicit CD_DelayStart(QWidget* parent = nullptr);

    // Shows the countdown of nSeconds, dispatching the thread's events between 100 ms sleeps, until it
    // reaches 0, "Pokreni odmah" is clicked or bEndNow (asked after each dispatch) says the program
    // ended. Returns whether "Pokreni odmah" cut it short.
    static bool RunCountdown(int nSeconds, const std::function<bool()>& bEndNow = {});

    bool m_bStop = false;
    QString m_strSeconds;

protected:
    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    void OnCancel() override;
    // Enter and Esc have no effect: only a click on the button ends the countdown.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
