/*
 * Holds the settings of a page with a periodic server check and its interval in seconds, photo
 * storing, fetching the employee's data and an automatic preview. The constructor takes three of
 * these choices from globals; the check starts off and the interval starts at 60. Each click on a
 * check box goes through UpdateData before acting, and turning any of three options off warns the
 * operator. Each time the page is shown, the employee-data and preview boxes are enabled only
 * while the application has a connection string.
 */
#include "cameras/CPP_Misc.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DataExchangeNumbers.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>

using namespace platform::framework;

IMPLEMENT_DYNCREATE(CPP_Misc, CPropertyPage)

CPP_Misc::CPP_Misc()
    : CPropertyPage(ids::IDD_MISC_PAGE)
    , m_bStorePhoto(g_bStorePhoto != 0)
    , m_bGetUserData(g_bGetUserData != 0)
    , m_bAutoPreview(g_bAutoPreview != 0)
{
    ConnectMessageMap();
}

CPP_Misc::~CPP_Misc() = default;

void CPP_Misc::ConnectMessageMap()
{
    MapClicked(ids::IDC_CHECK_COMM_SERVER, [this] { OnCheckCommServer(); });
    MapClicked(ids::IDC_STORE_PHOTO, [this] { OnStorePhoto(); });
    MapClicked(ids::IDC_GET_USER_DATA, [this] { OnGetUserData(); });
    // WM_SHOWWINDOW reaches OnShowWindow through the page.
}

void CPP_Misc::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_AUTO_PREVIEW, m_btnAutoPreview);
    DDX_Control(pDX, ids::IDC_GET_USER_DATA, m_btnGetUserData);
    DDX_Check(pDX, ids::IDC_CHECK_COMM_SERVER, m_bCheckCommServer);
    DDX_Text(pDX, ids::IDC_CHECK_COMM_SECONDS, m_nCheckCommSeconds);
    // Saving rejects an interval outside 1 to 86400, the number of seconds in a day.
    DDV_MinMaxUInt(pDX, m_nCheckCommSeconds, 1, 86400);
    DDX_Check(pDX, ids::IDC_STORE_PHOTO, m_bStorePhoto);
    DDX_Check(pDX, ids::IDC_GET_USER_DATA, m_bGetUserData);
    DDX_Check(pDX, ids::IDC_AUTO_PREVIEW, m_bAutoPreview);
}

bool CPP_Misc::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The interval edit follows the check box from the start.
    EnableDlgItem(ids::IDC_CHECK_COMM_SECONDS, m_bCheckCommServer);
    return true;
}

void CPP_Misc::OnCheckCommServer()
{
    UpdateData(true);
    EnableDlgItem(ids::IDC_CHECK_COMM_SECONDS, m_bCheckCommServer);
    // Only turning the check off warns; turning it on does not.
    if (!m_bCheckCommServer)
        AfxMessageBox(ids::IDS_WARN_CHECK_COMM);
}

void CPP_Misc::OnStorePhoto()
{
    UpdateData(true);
    if (!m_bStorePhoto)
        AfxMessageBox(ids::IDS_WARN_STORE_PHOTO);
}

void CPP_Misc::OnGetUserData()
{
    UpdateData(true);
    if (!m_bGetUserData)
        AfxMessageBox(ids::IDS_WARN_GET_USER_DATA);
}

void CPP_Misc::OnShowWindow(bool bShow, unsigned nStatus)
{
    CPropertyPage::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // The connection string is read on every show, not once, so the boxes follow its current
    // value.
    const bool bConnection = !theApp.m_strConnection.isEmpty();
    // The pointers stay null if the data exchange did not bind the buttons.
    if (m_btnGetUserData)
        m_btnGetUserData->setEnabled(bConnection);
    if (m_btnAutoPreview)
        m_btnAutoPreview->setEnabled(bConnection);
}
