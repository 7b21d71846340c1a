// The miscellaneous options page: the server check, photo storing, the employee's data, the preview.
#pragma once

#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CRuntimeClass.h"

class QAbstractButton;

class CPP_Misc final : public platform::framework::CPropertyPage
{
    Q_OBJECT
    DECLARE_DYNCREATE(CPP_Misc)

public:
    // Takes the photo, employee-data and preview choices from the application's option globals.
    CPP_Misc();
    ~CPP_Misc() override;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;

    // Message map
    void OnCheckCommServer();
    void OnStorePhoto();
    void OnGetUserData();
    void OnShowWindow(bool bShow, unsigned nStatus) override;

    QAbstractButton* m_btnAutoPreview = nullptr;
    QAbstractButton* m_btnGetUserData = nullptr;
    bool m_bCheckCommServer = false;
    unsigned m_nCheckCommSeconds = 60;
    bool m_bStorePhoto = false;
    bool m_bGetUserData = false;
    bool m_bAutoPreview = false;

private:
    void ConnectMessageMap();
};
