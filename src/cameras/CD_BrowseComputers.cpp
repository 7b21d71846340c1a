/*
 * Shows the network's servers in a list box and returns the chosen name in m_strComputer. The
 * choice is read by data exchange on OK or on a double-click, and an empty choice keeps the dialog
 * open with an error message.
 */
#include "cameras/CD_BrowseComputers.h"

#include "ResourceIds.h"
#include "cameras/core/NetEnum.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CWaitCursor.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"

#include <vector>

using namespace platform::framework;

CD_BrowseComputers::CD_BrowseComputers(QWidget* parent) : CDialog(ids::IDD_BROWSE_COMPUTERS, parent)
{
    MapListDblClk(ids::IDC_COMPUTERS, [this] { OnDblclkComputers(); });
}

CD_BrowseComputers::~CD_BrowseComputers() = default;

void CD_BrowseComputers::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_COMPUTERS, m_listComputers);
    DDX_LBString(pDX, ids::IDC_COMPUTERS, m_strComputer);
}

bool CD_BrowseComputers::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_listComputers)
        return true;
    m_listComputers->ResetContent();
    {
        // The wait cursor lasts only while the servers are enumerated, ending with this block.
        CWaitCursor wait;
        std::vector<C_NetComputer> servers;
        EnumNetServers(nullptr, servers);
        // Inserted by index, so the list keeps the walk's order although it is sorted.
        for (std::size_t i = 0; i < servers.size(); ++i)
            m_listComputers->InsertString(static_cast<int>(i), servers[i].m_strName);
    }
    // Preselects the first server, so OK works without a click.
    m_listComputers->SetCurSel(0);
    return true;
}

void CD_BrowseComputers::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_strComputer.isEmpty()) {
        AfxMessageBox(ids::IDS_NO_COMPUTER, MB_ICONERROR | MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void CD_BrowseComputers::OnDblclkComputers()
{
    // Acts only when an item is selected, then checks the choice exactly as the OK button does.
    if (m_listComputers && m_listComputers->GetCurSel() != LB_ERR)
        OnOK();
}
