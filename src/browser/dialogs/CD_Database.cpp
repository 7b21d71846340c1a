/*
 * Shows a connection string in the dialog and replaces it when the Modify button opens the
 * data-source prompt. DoDataExchange moves m_strConnection between the member and the edit
 * control.
 */
#include "browser/dialogs/CD_Database.h"

#include "ResourceIds.h"
#include "browser/dialogs/CDataSourceLocator.h"
#include "platform/framework/DataExchange.h"

namespace browser {

using namespace platform::framework;

CD_Database::CD_Database(QWidget* parent) : CDialog(ids::IDD_DATABASE, parent)
{
    MapClicked(ids::IDC_DB_MODIFY, [this] { OnModify(); });
}

CD_Database::~CD_Database() = default;

void CD_Database::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, ids::IDC_DB_CONNECTION, m_strConnection);
}

bool CD_Database::OnInitDialog()
{
    CDialog::OnInitDialog();
    return true;
}

void CD_Database::OnModify()
{
    // When the prompt is cancelled, m_strConnection keeps its previous value.
    CDataSourceLocator locator(nullptr);
    if (!locator.PromptNew())
        return;
    m_strConnection = locator.GetConnectionString();
    // false moves the new member value into the edit control.
    UpdateData(false);
}

} // namespace browser
