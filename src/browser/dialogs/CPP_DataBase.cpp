/*
 * The database page copies theApp.m_strConnection at construction into two members: the value
 * being edited, and a saved value that the sheet restores on Cancel. Every edit change, and every
 * string chosen in the Data Link dialog, is written straight to theApp.m_strConnection, so the
 * application sees the new string while the sheet is still open. Choosing a data source also
 * clears the application's user field mapping. Defining user fields first test-opens the current
 * connection and runs the mapping dialog only when that open works.
 */
#include "browser/dialogs/CPP_DataBase.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/dialogs/CD_UserDatabase.h"
#include "browser/dialogs/CDataSourceLocator.h"
#include "platform/db/ADODatabase.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"

#include <QPushButton>

namespace browser {

using namespace platform::framework;

CPP_DataBase::CPP_DataBase()
    : CPropertyPage(ids::IDD_DATABASE_PAGE)
    , m_strConnection(theApp.m_strConnection)
    , m_strSavedConnection(theApp.m_strConnection)
{
    // Binds the select button, the connection edit's change notification and the user-fields
    // button to their handlers.
    ConnectMessageMap();
}

CPP_DataBase::~CPP_DataBase() = default;

void CPP_DataBase::ConnectMessageMap()
{
    MapClicked(ids::IDC_SELECT_SOURCE, [this] { OnSelectDataSource(); });
    MapEditChange(ids::IDC_CONNECTION, [this] { OnChangeConnectionString(); });
    MapClicked(ids::IDC_DEFINE_USER_FIELDS, [this] { OnDefineUserFields(); });
}

void CPP_DataBase::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_SELECT_SOURCE, m_btnSelect);
    DDX_Text(pDX, ids::IDC_CONNECTION, m_strConnection);
}

bool CPP_DataBase::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    return true;
}

void CPP_DataBase::OnOK()
{
    UpdateData(true);
    CPropertyPage::OnOK();
}

void CPP_DataBase::OnChangeConnectionString()
{
    // Pulls the edit's text into m_strConnection before it is copied, so theApp follows each
    // keystroke.
    UpdateData(true);
    theApp.m_strConnection = m_strConnection;
}

void CPP_DataBase::OnSelectDataSource()
{
    UpdateData(true);
    CDataSourceLocator locator(this);
    // An empty edit starts a new source on the provider page; any other text is parsed and opened
    // for editing.
    const bool chosen = m_strConnection.isEmpty() ? locator.PromptNew() : locator.PromptEdit(m_strConnection);
    // On cancel, neither the page nor theApp changes and the mapping is kept.
    if (!chosen)
        return;
    m_strConnection = locator.GetConnectionString();
    // Pushes the chosen string back into the edit control.
    UpdateData(false);
    theApp.m_strConnection = m_strConnection;

    // A new data source drops the user-defined mapping; the saved settings keep it.
    theApp.m_strDateTimeField.clear();
    theApp.m_strNameField.clear();
    theApp.m_strMediaIDField.clear();
    theApp.m_strEventField.clear();
    theApp.m_strTerminalField.clear();
    theApp.m_strDepartmentField.clear();
    theApp.m_strPhotoField.clear();
    theApp.m_strTable.clear();
    theApp.m_strUserSQL.clear();
}

void CPP_DataBase::OnDefineUserFields()
{
    platform::db::CADODatabase test;
    // Uses theApp's string, which the change handler keeps equal to the edit, with an empty user
    // name and password.
    if (!test.Open(theApp.m_strConnection, QString(), QString())) {
        AfxMessageBox(ids::IDS_BAD_DATABASE, MB_ICONERROR | MB_OK);
        return;
    }
    test.Close();
    RunUserDatabaseMapping();
}

void CPP_DataBase::RunUserDatabaseMapping()
{
    // The dialog writes the application's mapping on OK; its result is not needed here.
    CD_UserDatabase dialog(nullptr);
    dialog.DoModal();
}

} // namespace browser
