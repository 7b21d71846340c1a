/*
 * Lets the user edit the list of files opened at start. The list box shows the paths in the order
 * they were added. theApp.m_mapAutoLoad holds the same paths as keys and serves as the duplicate
 * check and as what is opened or saved. OnInitDialog fills both from the profile, and the Add and
 * Remove buttons keep them in step. Load now opens the map's entries, and OnOK writes the map back
 * and empties it, so the map only holds the list while the dialog is open.
 */
#include "cameras/CD_AutoLoad.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "cameras/AutoLoadCommands.h"
#include "cameras/core/AutoLoadList.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace platform::framework;

Q_LOGGING_CATEGORY(lcAutoLoad, "quorvanel.cameras.autoload")

namespace {

// Takes the field at index CMultiDocTemplate::filterName of a newline-separated document string; a
// string with fewer fields gives an empty name.
QString FilterName(int docStringId)
{
    return platform::resources::LoadStringRes(docStringId)
        .split(QLatin1Char('\n'))
        .value(CMultiDocTemplate::filterName);
}

} // namespace

CD_AutoLoad::CD_AutoLoad(QWidget* parent) : CDialog(ids::IDD_AUTOLOAD, parent)
{
    MapClicked(ids::IDC_AUTOLOAD_ADD, [this] { OnAddFile(); });
    MapClicked(ids::IDC_AUTOLOAD_REMOVE, [this] { OnRemoveFile(); });
    MapClicked(ids::IDC_AUTOLOAD_NOW, [this] { OnLoadNow(); });
}

CD_AutoLoad::~CD_AutoLoad() = default;

QString CD_AutoLoad::BuildFileFilter()
{
    // Name and pattern pairs are separated by '|' and the whole filter ends with "||", as in
    // "A|*.qnw|B|*.qnl||".
    return FilterName(ids::IDR_CHECKPOINT) + QLatin1String("|*.qnw|") + FilterName(ids::IDR_LIVE)
           + QLatin1String("|*.qnl||");
}

void CD_AutoLoad::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_AUTOLOAD_FILES, m_listFiles);
}

bool CD_AutoLoad::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Cleared first so the map holds only the paths read below and stays in step with the freshly
    // filled list.
    theApp.m_mapAutoLoad.clear();
    const platform::profile::Profile* profile = theApp.GetProfile();
    if (!profile) {
        qCWarning(lcAutoLoad) << "no profile: the auto-load list starts empty";
        return true;
    }
    // The list keeps the stored order; the map keeps the paths sorted.
    for (const QString& path : ReadAutoLoadList(*profile))
        AddPath(path);
    return true;
}

void CD_AutoLoad::AddPath(const QString& path)
{
    // Without a bound list box nothing is recorded in the map either, so the two never differ; a
    // path already in the map is skipped, which also drops duplicates within one multiple
    // selection.
    if (!m_listFiles || theApp.m_mapAutoLoad.contains(path))
        return;
    m_listFiles->InsertString(m_listFiles->GetCount(), path);
    theApp.m_mapAutoLoad.insert(path, 0);
}

void CD_AutoLoad::OnAddFile()
{
    CFileDialog dialog(true, QStringLiteral("qnw"), QString(),
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       BuildFileFilter(), this);
    if (dialog.DoModal() != IDOK)
        return;
    for (const QString& path : dialog.GetPathNames())
        AddPath(path);
}

void CD_AutoLoad::OnRemoveFile()
{
    if (!m_listFiles)
        return;
    // Every selected item goes; the focus item stays unless it is selected too.
    QList<int> selected = m_listFiles->GetSelItems();
    // Deleting from the highest index down keeps the lower indices valid: with items 1 and 3
    // selected, 3 goes first, then 1.
    std::sort(selected.rbegin(), selected.rend());
    for (const int index : selected) {
        // The item's text is read before the item is deleted, because it is the key of the
        // matching map entry.
        theApp.m_mapAutoLoad.remove(m_listFiles->GetText(index));
        m_listFiles->DeleteString(index);
    }
}

void CD_AutoLoad::OnLoadNow()
{
    OpenAutoLoadEntry(theApp, &theApp.m_mapAutoLoad);
}

void CD_AutoLoad::OnOK()
{
    if (platform::profile::Profile* profile = theApp.GetProfile())
        WriteAutoLoadList(*profile, theApp.m_mapAutoLoad);
    else
        qCWarning(lcAutoLoad) << "no profile: the auto-load list is not saved";
    theApp.m_mapAutoLoad.clear();
    EndDialog(IDOK);
}
