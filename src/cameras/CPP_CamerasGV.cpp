/*
 * Edits an in-memory map of cameras, each holding numbered terminals that each carry a list of
 * event numbers, through three linked lists and their add, edit and remove buttons. The camera
 * list drives the terminal list, and the terminal list drives the event list. FillCameraList calls
 * FillTerminalList, which calls FillEventList, and each clears the lists below it before refilling
 * them from the current selection. Handlers change m_mapCameras first and then refill or trim the
 * lists, so the map holds the data and the lists only show it. List notifications enable or
 * disable the buttons that need a selection, and the user and password edits are read back into
 * their members on every change.
 */
#include "cameras/CPP_CamerasGV.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "cameras/CD_Camera.h"
#include "cameras/CD_Event.h"
#include "cameras/CD_Terminal.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/StringFormat.h"
#include "platform/resources/ResourceModule.h"

#include <QSignalBlocker>

#include <algorithm>

using namespace platform::framework;
using platform::resources::LoadStringRes;

IMPLEMENT_DYNCREATE(CPP_CamerasGV, CPropertyPage)

namespace {

// The text of the list's selected item; false when none is selected.
bool SelectedText(const CListCtrl* list, QString& text)
{
    // GetNextItem from -1 searches from the start, so this is the first selected item; a null list
    // counts as no selection.
    const int item = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (item < 0)
        return false;
    text = list->GetItemText(item, 0);
    return true;
}

// Format with "%02d" pads to at least two digits, so 7 gives "07" and 123 stays "123". Terminal
// and event numbers are shown this way and read back from that same text.
QString TwoDigits(int number)
{
    return Format(QStringLiteral("%02d"), number);
}

} // namespace

// The user and password start from the application's current values; the data exchange puts them
// in the edits.
CPP_CamerasGV::CPP_CamerasGV()
    : CPropertyPage(ids::IDD_CAMERAS_PAGE)
    , m_strUser(theApp.m_strUsername)
    , m_strPassword(theApp.m_strPassword)
{
    ConnectMessageMap();
}

CPP_CamerasGV::~CPP_CamerasGV() = default;

void CPP_CamerasGV::ConnectMessageMap()
{
    // Entries wait for their controls, which the template creates.
    MapClicked(ids::IDC_ADD_CAMERA, [this] { OnAddCamera(); });
    MapClicked(ids::IDC_EDIT_CAMERA, [this] { OnEditCamera(); });
    MapListItemChanged(ids::IDC_LIST_CAMERAS, &CPP_CamerasGV::OnItemChangedCameraList);
    MapListDblClk(ids::IDC_LIST_CAMERAS, &CPP_CamerasGV::OnDblClkCameraList);
    MapListDeleteItem(ids::IDC_LIST_CAMERAS, &CPP_CamerasGV::OnDeleteItemCameraList);
    MapClicked(ids::IDC_REMOVE_CAMERA, [this] { OnRemoveCamera(); });
    MapListDeleteItem(ids::IDC_LIST_TERMINALS, &CPP_CamerasGV::OnDeleteItemTerminalList);
    MapListDeleteAllItems(ids::IDC_LIST_CAMERAS, &CPP_CamerasGV::OnDeleteAllItemsCameraList);
    MapClicked(ids::IDC_ADD_TERMINAL, [this] { OnAddTerminal(); });
    MapListClick(ids::IDC_LIST_TERMINALS, &CPP_CamerasGV::OnClickTerminalList);
    MapListDeleteAllItems(ids::IDC_LIST_TERMINALS, &CPP_CamerasGV::OnDeleteAllItemsTerminalList);
    MapListItemChanged(ids::IDC_LIST_TERMINALS, &CPP_CamerasGV::OnItemChangedTerminalList);
    MapClicked(ids::IDC_REMOVE_TERMINAL, [this] { OnRemoveTerminal(); });
    MapClicked(ids::IDC_ADD_EVENT, [this] { OnAddEvent(); });
    MapClicked(ids::IDC_REMOVE_EVENT, [this] { OnRemoveEvent(); });
    MapListItemChanged(ids::IDC_LIST_EVENTS, &CPP_CamerasGV::OnItemChangedEventList);
    MapEditChange(ids::IDC_CAM_USER, [this] { OnChangeUser(); });
    MapEditChange(ids::IDC_CAM_PASSWORD, [this] { OnChangePassword(); });
    MapClicked(ids::IDC_SHOW_PASSWORD, [this] { OnShowPassword(); });
}

void CPP_CamerasGV::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_CAM_PASSWORD, m_editPassword);
    DDX_Control(pDX, ids::IDC_LIST_CAMERAS, m_listCameras);
    DDX_Control(pDX, ids::IDC_LIST_TERMINALS, m_listTerminals);
    DDX_Control(pDX, ids::IDC_LIST_EVENTS, m_listEvents);

    // The edits report only the operator's changes: a change reported while the user name is put
    // in would read the password back before it is shown, and lose it.
    const bool toScreen = !pDX->m_bSaveAndValidate;
    // When saving, each blocker is built on nullptr and blocks nothing.
    const QSignalBlocker blockUser(toScreen ? GetDlgItem(ids::IDC_CAM_USER) : nullptr);
    const QSignalBlocker blockPassword(toScreen ? GetDlgItem(ids::IDC_CAM_PASSWORD) : nullptr);
    DDX_Text(pDX, ids::IDC_CAM_USER, m_strUser);
    DDX_Text(pDX, ids::IDC_CAM_PASSWORD, m_strPassword);
    DDX_Check(pDX, ids::IDC_SHOW_PASSWORD, m_bShowPassword);
}

bool CPP_CamerasGV::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // If any control is missing, setup stops here and the lists get no columns.
    if (!m_editPassword || !m_listCameras || !m_listTerminals || !m_listEvents)
        return true; // logged by the data exchange
    for (CListCtrl* list : {m_listTerminals, m_listEvents, m_listCameras})
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_listTerminals->InsertColumn(0, QString(), LVCFMT_LEFT, 48);
    m_listEvents->InsertColumn(0, QString(), LVCFMT_LEFT, 48);
    // Each list has a single column with no heading; cameras get a width of 158 for names, against
    // 48 for the two-digit numbers.
    m_listCameras->InsertColumn(0, QString(), LVCFMT_LEFT, 158);
    FillCameraList();
    m_editPassword->SetPasswordChar(QLatin1Char('*'));
    return true;
}

void CPP_CamerasGV::EnableItems(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        EnableDlgItem(id, enable);
}

void CPP_CamerasGV::FillCameraList()
{
    // Rebuilds the list from the map in its iteration order without restoring the earlier
    // selection, and FillTerminalList then works from whatever is selected.
    m_listCameras->DeleteAllItems();
    for (const auto& entry : m_mapCameras)
        m_listCameras->InsertItem(m_listCameras->GetItemCount(), entry.first);
    FillTerminalList();
}

void CPP_CamerasGV::FillTerminalList()
{
    // Events are cleared here as well as in FillEventList, so an early return below still leaves
    // both lower lists empty.
    m_listEvents->DeleteAllItems();
    m_listTerminals->DeleteAllItems();
    QString name;
    if (!SelectedText(m_listCameras, name))
        return;
    const auto camera = m_mapCameras.find(name);
    if (camera == m_mapCameras.end())
        return;
    for (const auto& entry : camera->second.m_mapTerminals)
        m_listTerminals->InsertItem(m_listTerminals->GetItemCount(), TwoDigits(entry.first));
    FillEventList();
}

QList<int>* CPP_CamerasGV::SelectedTerminalEvents(TerminalChoice& choice)
{
    // The terminal text must read as a number before the camera name is fetched; a failure leaves
    // the rest of choice as it was.
    if (!SelectedText(m_listTerminals, choice.terminalText) || !ReadTwoDigitNumber(choice.terminalText, choice.terminal)
        || !SelectedText(m_listCameras, choice.name))
        return nullptr;
    const auto camera = m_mapCameras.find(choice.name);
    if (camera == m_mapCameras.end())
        return nullptr;
    const auto found = camera->second.m_mapTerminals.find(choice.terminal);
    // The pointer leads into the map's own list, so callers change the stored events through it;
    // it stays valid until that terminal or camera is erased.
    return found == camera->second.m_mapTerminals.end() ? nullptr : &found->second;
}

void CPP_CamerasGV::FillEventList()
{
    m_listEvents->DeleteAllItems();
    TerminalChoice choice;
    // An unselected terminal, or one the map lacks, leaves the event list empty.
    if (const QList<int>* events = SelectedTerminalEvents(choice))
        for (int event : *events)
            m_listEvents->InsertItem(m_listEvents->GetItemCount(), TwoDigits(event));
}

void CPP_CamerasGV::OnAddCamera()
{
    CD_Camera dlg(this);
    // The same dialog reopens after each name already taken, until the operator picks a free one
    // or cancels; cancelling adds nothing.
    for (;;) {
        if (dlg.DoModal() != IDOK)
            return;
        if (m_mapCameras.find(dlg.m_strName) == m_mapCameras.end())
            break;
        AfxMessageBox(LoadStringRes(ids::IDS_CAMERA_NAME_EXISTS), MB_ICONERROR | MB_OK);
    }
    // A new camera starts with no terminals.
    C_Camera camera(dlg.m_bNotAxis);
    camera.m_nCameraID = dlg.m_nID;
    m_mapCameras.emplace(dlg.m_strName, camera);
    FillCameraList();
}

void CPP_CamerasGV::OnEditCamera()
{
    QString name;
    if (!SelectedText(m_listCameras, name))
        return;
    const auto found = m_mapCameras.find(name);
    if (found == m_mapCameras.end())
        return;
    // The copy keeps the terminals, so they move with the camera if it is renamed.
    C_Camera camera = found->second;

    CD_Camera dlg(this);
    dlg.m_strName = name;
    dlg.m_nID = camera.m_nCameraID;
    dlg.m_nType = camera.m_nType;
    for (;;) {
        if (dlg.DoModal() != IDOK)
            return;
        // Keeping the old name passes, since the only entry with that name is this camera itself.
        if (dlg.m_strName == name || m_mapCameras.find(dlg.m_strName) == m_mapCameras.end())
            break;
        AfxMessageBox(LoadStringRes(ids::IDS_CAMERA_NAME_EXISTS), MB_ICONERROR | MB_OK);
    }
    // The entry is erased and re-inserted because the name is the key; with the name unchanged
    // this rewrites the same entry.
    m_mapCameras.erase(found);
    camera.m_nCameraID = dlg.m_nID;
    camera.m_nType = dlg.m_nType;
    m_mapCameras.emplace(dlg.m_strName, std::move(camera));
    FillCameraList();
}

void CPP_CamerasGV::OnItemChangedCameraList(const NMLISTVIEW* pNMListView, long* pResult)
{
    // The notice also comes when the selection is lost, and that case disables the buttons again.
    const bool selected = pNMListView->uNewState & LVIS_SELECTED;
    EnableItems({ids::IDC_ADD_TERMINAL, ids::IDC_REMOVE_CAMERA, ids::IDC_EDIT_CAMERA}, selected);
    FillTerminalList();
    *pResult = 0;
}

void CPP_CamerasGV::OnDblClkCameraList(long* pResult)
{
    OnEditCamera();
    *pResult = 0;
}

void CPP_CamerasGV::OnDeleteItemCameraList(const NMLISTVIEW*, long* pResult)
{
    // A count of one is taken to mean the last camera is leaving, after which no terminal or event
    // can be added or removed.
    if (m_listCameras->GetItemCount() == 1)
        EnableItems({ids::IDC_ADD_TERMINAL, ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT, ids::IDC_REMOVE_EVENT},
                    false);
    *pResult = 0;
}

void CPP_CamerasGV::OnRemoveCamera()
{
    QString name;
    // The row is read before the confirmation because DeleteItem below needs it, and the list is
    // not refilled.
    const int item = m_listCameras->GetNextItem(-1, LVNI_SELECTED);
    if (!SelectedText(m_listCameras, name))
        return;
    if (AfxMessageBox(FormatResource(ids::IDS_REMOVE_CAMERA, name), MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    const auto found = m_mapCameras.find(name);
    if (found == m_mapCameras.end())
        return;
    m_mapCameras.erase(found);
    m_listCameras->DeleteItem(item);
    m_listEvents->DeleteAllItems();
    m_listTerminals->DeleteAllItems();
    // Removing the selected row leaves no camera chosen, so the buttons that need one are turned
    // off.
    EnableItems({ids::IDC_ADD_TERMINAL, ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT, ids::IDC_REMOVE_EVENT,
                 ids::IDC_REMOVE_CAMERA},
                false);
}

void CPP_CamerasGV::OnDeleteItemTerminalList(const NMLISTVIEW*, long* pResult)
{
    if (m_listTerminals->GetItemCount() == 1)
        EnableItems({ids::IDC_ADD_EVENT, ids::IDC_REMOVE_EVENT}, false);
    *pResult = 0;
}

void CPP_CamerasGV::OnDeleteAllItemsCameraList(long* pResult)
{
    EnableItems({ids::IDC_ADD_TERMINAL, ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT, ids::IDC_REMOVE_EVENT,
                 ids::IDC_REMOVE_CAMERA, ids::IDC_EDIT_CAMERA},
                false);
    *pResult = 0; // the list goes on to report each item
}

void CPP_CamerasGV::OnAddTerminal()
{
    QString name;
    if (!SelectedText(m_listCameras, name))
        return;
    CD_Terminal dlg(this);
    dlg.m_strCamera = name;
    for (;;) {
        if (dlg.DoModal() != IDOK)
            return;
        // The camera is looked up again after each dialog; if it is gone, the terminal is dropped.
        const auto camera = m_mapCameras.find(name);
        if (camera == m_mapCameras.end())
            return;
        auto& terminals = camera->second.m_mapTerminals;
        // Each terminal number can be used only once per camera, and a new terminal starts with no
        // events.
        if (terminals.find(dlg.m_nTerminal) == terminals.end()) {
            terminals.emplace(dlg.m_nTerminal, QList<int>());
            break;
        }
        AfxMessageBox(FormatResource(ids::IDS_TERMINAL_ASSIGNED, dlg.m_nTerminal, name), MB_ICONERROR | MB_OK);
    }
    FillTerminalList();
}

void CPP_CamerasGV::OnClickTerminalList(long* pResult)
{
    QString terminal;
    // A click on empty space selects nothing, which disables both buttons.
    EnableItems({ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT}, SelectedText(m_listTerminals, terminal));
    FillEventList();
    *pResult = 0;
}

void CPP_CamerasGV::OnDeleteAllItemsTerminalList(long* pResult)
{
    EnableDlgItem(ids::IDC_REMOVE_TERMINAL, false);
    *pResult = 0; // the list goes on to report each item
}

void CPP_CamerasGV::OnItemChangedTerminalList(const NMLISTVIEW* pNMListView, long* pResult)
{
    const bool selected = pNMListView->uNewState & LVIS_SELECTED;
    EnableItems({ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT}, selected);
    // When the selection is lost, the shown events stay and only the buttons change.
    if (selected)
        FillEventList();
    *pResult = 0;
}

void CPP_CamerasGV::OnRemoveTerminal()
{
    TerminalChoice choice;
    if (!SelectedTerminalEvents(choice))
        return;
    if (AfxMessageBox(FormatResource(ids::IDS_REMOVE_TERMINAL, choice.terminalText, choice.name),
                      MB_ICONQUESTION | MB_OKCANCEL)
        != IDOK)
        return;
    // A non-null result above means the camera entry was found; the terminal is erased by its
    // number.
    m_mapCameras.find(choice.name)->second.m_mapTerminals.erase(choice.terminal);
    FillTerminalList();
}

void CPP_CamerasGV::OnAddEvent()
{
    TerminalChoice choice;
    if (!SelectedTerminalEvents(choice))
        return;
    const QString& name = choice.name;
    const QString& terminalText = choice.terminalText;
    const int terminal = choice.terminal;

    CD_Event dlg(this);
    dlg.m_strCamera = name;
    dlg.m_strTerminal = terminalText;
    for (;;) {
        if (dlg.DoModal() != IDOK)
            return;
        // Both are checked again after the dialog, and count tests the terminal first, so the
        // operator[] below never creates one.
        const auto current = m_mapCameras.find(name);
        if (current == m_mapCameras.end() || current->second.m_mapTerminals.count(terminal) == 0)
            return;
        QList<int>& events = current->second.m_mapTerminals[terminal];
        if (!events.contains(dlg.m_nEvent)) {
            events.append(dlg.m_nEvent);
            // Keeps each list in ascending order, so adding 7 to 3, 12 gives 3, 7, 12.
            std::sort(events.begin(), events.end());
            break;
        }
        AfxMessageBox(FormatResource(ids::IDS_EVENT_ASSIGNED, dlg.m_nEvent, terminalText, name), MB_ICONERROR | MB_OK);
    }
    FillEventList();
}

void CPP_CamerasGV::OnRemoveEvent()
{
    TerminalChoice choice;
    QList<int>* events = SelectedTerminalEvents(choice);
    QString eventText;
    int event = 0;
    // The event must still be in the stored list, so the confirmation always names an event that
    // exists.
    if (!events || !SelectedText(m_listEvents, eventText) || !ReadTwoDigitNumber(eventText, event)
        || !events->contains(event))
        return;
    if (AfxMessageBox(FormatResource(ids::IDS_REMOVE_EVENT, event, choice.terminal, choice.name),
                      MB_ICONQUESTION | MB_OKCANCEL)
        != IDOK)
        return;
    // OnAddEvent never stores a number twice, so this removes the only copy.
    events->removeOne(event);
    FillEventList();
}

void CPP_CamerasGV::OnItemChangedEventList(const NMLISTVIEW* pNMListView, long* pResult)
{
    EnableDlgItem(ids::IDC_REMOVE_EVENT, pNMListView->uNewState & LVIS_SELECTED);
    *pResult = 0;
}

void CPP_CamerasGV::OnChangeUser()
{
    // Pulls every control into its member on each keystroke, so m_strUser and m_strPassword follow
    // the edits as they are typed.
    UpdateData(true);
}

void CPP_CamerasGV::OnChangePassword()
{
    UpdateData(true);
}

void CPP_CamerasGV::OnShowPassword()
{
    // UpdateData runs first so that m_bShowPassword holds the box's new state before the mask is
    // chosen.
    UpdateData(true);
    m_editPassword->SetPasswordChar(m_bShowPassword ? QChar() : QLatin1Char('*'));
    m_editPassword->repaint(); // shows the change at once
}
