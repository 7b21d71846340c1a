// The about box: the program's version under its banner.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

class CAboutDlg final : public platform::framework::CDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QString m_strVersion;

protected:
    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
};
