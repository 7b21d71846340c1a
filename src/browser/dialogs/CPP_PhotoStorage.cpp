/*
 * The photo page edits the folder that holds the photos, starting from theApp.m_strPhotoFolder.
 * The folder browser writes its choice into a fixed-size character buffer. A chosen folder is
 * stored with a trailing slash.
 */
#include "browser/dialogs/CPP_PhotoStorage.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "platform/framework/BrowseForFolder.h"
#include "platform/framework/DataExchange.h"

#include <QPushButton>

#include <vector>

namespace browser {

using namespace platform::framework;

CPP_PhotoStorage::CPP_PhotoStorage() : CPropertyPage(ids::IDD_PHOTO_PAGE), m_strPhotoFolder(theApp.m_strPhotoFolder)
{
    ConnectMessageMap();
}

CPP_PhotoStorage::~CPP_PhotoStorage() = default;

void CPP_PhotoStorage::ConnectMessageMap()
{
    MapClicked(ids::IDC_BROWSE_FOLDER, [this] { OnBrowseFolder(); });
}

void CPP_PhotoStorage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_BROWSE_FOLDER, m_btnBrowse);
    DDX_Text(pDX, ids::IDC_PHOTO_FOLDER, m_strPhotoFolder);
}

void CPP_PhotoStorage::OnOK()
{
    UpdateData(true);
    CPropertyPage::OnOK();
}

void CPP_PhotoStorage::OnBrowseFolder()
{
    UpdateData(true);
    // The buffer holds MaxFolderPath characters and its size is passed to the browser as the
    // limit.
    std::vector<QChar> folder(MaxFolderPath);
    // On cancel, the typed folder is left as it was.
    if (!BrowseForFolder(this, m_strPhotoFolder, folder.data(), static_cast<int>(folder.size())))
        return;
    // Reads up to the first null character, then appends '/'; for example, C:/photos becomes
    // C:/photos/.
    m_strPhotoFolder = QString(folder.data()) + QLatin1Char('/');
    UpdateData(false);
}

} // namespace browser
