/*
 * Asks the user for a connection string through a data-link dialog, either a new one or an edit of
 * a given one, and keeps the last accepted string.
 */
#include "browser/dialogs/CDataSourceLocator.h"

#include "browser/dialogs/DataLinkDialog.h"

namespace browser {

namespace {

// Function-local static: one hook for the process, empty until a test sets it.
CDataSourceLocator::PromptHook& Hook()
{
    static CDataSourceLocator::PromptHook hook;
    return hook;
}

} // namespace

// Returns the hook it replaces so a test can put it back.
CDataSourceLocator::PromptHook CDataSourceLocator::SetPromptForTesting(PromptHook hook)
{
    PromptHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

CDataSourceLocator::CDataSourceLocator(QWidget* owner) : m_pLocator(std::make_unique<DataLinkDialog>(owner))
{
}

CDataSourceLocator::~CDataSourceLocator() = default;

bool CDataSourceLocator::Run()
{
    if (Hook())
        return Hook()(*m_pLocator);
    return m_pLocator->exec() == QDialog::Accepted;
}

// Cancelling a new source clears the stored string; cancelling an edit keeps it.
bool CDataSourceLocator::PromptNew()
{
    m_pLocator->SetNewSource();
    if (!Run()) {
        m_strConnection.clear();
        return false;
    }
    m_strConnection = m_pLocator->GetConnectionString();
    return true;
}

bool CDataSourceLocator::PromptEdit(QString connection)
{
    m_pLocator->SetConnectionString(connection);
    if (!Run())
        return false;
    m_strConnection = m_pLocator->GetConnectionString();
    return true;
}

QString CDataSourceLocator::GetConnectionString() const
{
    return m_strConnection;
}

} // namespace browser
