/*
 * Forwards the application's options-sheet interface to a CPS_Options sheet, reading the results
 * from the pages' own members.
 */
#include "browser/dialogs/OptionsSheetAdapter.h"

namespace browser {

OptionsSheetAdapter::OptionsSheetAdapter(int captionId, QWidget* parent, int startPage)
    : m_sheet(captionId, parent, startPage)
{
    // Removes the Apply button, so changes take effect only through OK.
    m_sheet.m_psh.dwFlags |= platform::framework::PSH_NOAPPLYNOW;
}

void OptionsSheetAdapter::SetActivePage(int page)
{
    m_sheet.SetActivePage(page);
}

int OptionsSheetAdapter::DoModal()
{
    return m_sheet.DoModal();
}

QString OptionsSheetAdapter::GetConnectionString() const
{
    // Reads the page's member, not theApp.m_strConnection.
    return m_sheet.m_pageDataBase.m_strConnection;
}

QString OptionsSheetAdapter::GetPhotoFolder() const
{
    return m_sheet.m_pagePhotoStorage.m_strPhotoFolder;
}

std::unique_ptr<IOptionsSheet> CreateOptionsSheet(int captionId, QWidget* parent, int startPage)
{
    return std::make_unique<OptionsSheetAdapter>(captionId, parent, startPage);
}

} // namespace browser
