/*
 * The options sheet holds the database page and the photo page, in that order, and relabels OK and
 * Cancel from the resource module. Because the database page writes the connection string to
 * theApp on each edit, Cancel writes back the value the page saved when it was built.
 */
#include "browser/dialogs/CPS_Options.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "platform/resources/ResourceModule.h"

#include <QAbstractButton>

namespace browser {

using namespace platform::framework;

CPS_Options::CPS_Options(int captionId, QWidget* parent, int selectPage) : CPropertySheet(captionId, parent, selectPage)
{
    AddPage(&m_pageDataBase);
    AddPage(&m_pagePhotoStorage);
}

CPS_Options::~CPS_Options() = default;

bool CPS_Options::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    const auto& resources = platform::resources::ResourceModule::current();
    // Each button is relabeled only when it exists and is a button.
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(ids::IDOK)))
        ok->setText(resources.loadString(ids::IDS_OPTIONS_OK));
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(ids::IDCANCEL)))
        cancel->setText(resources.loadString(ids::IDS_OPTIONS_CANCEL));
    return true;
}

bool CPS_Options::OnCommand(int id, int notification, QWidget* control)
{
    // Only a Cancel click from a control triggers the restore; the base handler still runs
    // afterwards.
    if (control && notification == BN_CLICKED && id == ids::IDCANCEL)
        theApp.m_strConnection = m_pageDataBase.m_strSavedConnection;
    return CPropertySheet::OnCommand(id, notification, control);
}

} // namespace browser
