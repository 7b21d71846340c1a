/*
 * Holds three recording folders, each shown in an edit with a browse button beside it. All three
 * buttons go through BrowseFolder. It reads the edits into the members, lets the operator pick a
 * folder starting from the current text and, on a choice, writes all three members back to the
 * edits.
 */
#include "cameras/CPP_Video.h"

#include "ResourceIds.h"
#include "platform/framework/BrowseForFolder.h"
#include "platform/framework/DataExchange.h"

#include <vector>

using namespace platform::framework;

IMPLEMENT_DYNCREATE(CPP_Video, CPropertyPage)

CPP_Video::CPP_Video() : CPropertyPage(ids::IDD_VIDEO_PAGE)
{
    ConnectMessageMap();
}

CPP_Video::~CPP_Video() = default;

void CPP_Video::ConnectMessageMap()
{
    MapClicked(ids::IDC_BROWSE_GEOVISION, [this] { OnBrowseGeoVision(); });
    MapClicked(ids::IDC_BROWSE_AXIS, [this] { OnBrowseAxis(); });
    MapClicked(ids::IDC_BROWSE_ACTI, [this] { OnBrowseACTi(); });
}

void CPP_Video::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, ids::IDC_AXIS_FOLDER, m_strAxisFolder);
    DDX_Text(pDX, ids::IDC_GEOVISION_FOLDER, m_strGeoVisionFolder);
    DDX_Text(pDX, ids::IDC_ACTI_FOLDER, m_strACTiFolder);
}

void CPP_Video::OnBrowseGeoVision()
{
    BrowseFolder(m_strGeoVisionFolder);
}

void CPP_Video::OnBrowseAxis()
{
    BrowseFolder(m_strAxisFolder);
}

void CPP_Video::OnBrowseACTi()
{
    BrowseFolder(m_strACTiFolder);
}

void CPP_Video::BrowseFolder(QString& folder)
{
    // Without this read, the write-back below would overwrite folders typed by hand into the other
    // edits.
    UpdateData(true);
    // The dialog fills this zeroed buffer of MaxFolderPath characters, and QString reads it up to
    // the first null.
    std::vector<QChar> chosen(platform::framework::MaxFolderPath);
    // A cancel leaves the member and the edits untouched.
    if (!platform::framework::BrowseForFolder(this, folder, chosen.data(), static_cast<int>(chosen.size())))
        return;
    // Taken as the dialog gave it, without a separator added.
    folder = QString(chosen.data());
    UpdateData(false);
}
