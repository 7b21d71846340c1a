// The options sheet's database page: the connection string, typed or built in the Data Link dialog.
#pragma once

#include "platform/framework/CPropertyPage.h"

#include <QString>

class QPushButton;

namespace browser {

// Keeps theApp.m_strConnection in step with its edit while the sheet is open.
class CPP_DataBase final : public platform::framework::CPropertyPage
{
    Q_OBJECT

public:
    CPP_DataBase();
    ~CPP_DataBase() override;

    QPushButton* m_btnSelect = nullptr;
    QString m_strConnection;
    QString m_strSavedConnection; // theApp's connection string when the page was built

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void OnSelectDataSource();
    void OnChangeConnectionString();
    void OnDefineUserFields();

private:
    void ConnectMessageMap();
    // The user-defined database mapping, run modally without a parent.
    void RunUserDatabaseMapping();
};

} // namespace browser
