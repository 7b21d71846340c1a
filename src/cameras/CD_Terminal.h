// The terminal dialog (template 1104): a terminal of a camera.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

class CD_Terminal final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_Terminal(QWidget* parent = nullptr);
    ~CD_Terminal() override;

    int m_nTerminal = 0; // index of "00" to "15", the terminal number
    QString m_strCamera;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
};
