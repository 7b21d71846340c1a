/*
 * Shows the about box from the IDD_ABOUTBOX template, its version text filled from m_strVersion.
 */
#include "app/CAboutDlg.h"

#include "ResourceIds.h"
#include "platform/framework/DataExchange.h"

using namespace platform::framework;

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(ids::IDD_ABOUTBOX, parent)
{
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, ids::IDC_VERSION, m_strVersion);
}
