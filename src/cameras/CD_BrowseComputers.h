// The computer-browse dialog (template 1061): the servers of the network, one to choose.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

namespace platform::framework {
class CListBox;
}

class CD_BrowseComputers final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_BrowseComputers(QWidget* parent = nullptr);
    ~CD_BrowseComputers() override;

    platform::framework::CListBox* m_listComputers = nullptr;
    QString m_strComputer; // after IDOK: the chosen computer's name

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    // Message map
    void OnDblclkComputers();
};
