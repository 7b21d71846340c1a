// The event dialog (template 1107): an event of a camera's terminal.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

class CD_Event final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_Event(QWidget* parent = nullptr);
    ~CD_Event() override;

    QString m_strCamera;
    QString m_strTerminal; // the terminal as listed
    int m_nEvent = 0;      // index of "00" to "15", the event number

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
};
