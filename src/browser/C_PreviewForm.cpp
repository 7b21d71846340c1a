/*
 * Drives the preview form: it subclasses its labels and pictures, maps control notifications to
 * handlers, and fits and anchors the controls on the first update. A refresh builds a query from
 * the date and time range and the filter dialog's choices, loads the matching registrations into
 * m_rows and sets the owner-data list's item count, after which the list asks ListText for each
 * cell. Selecting a row copies its texts to the labels, fills the camera combo and loads the
 * snapshot and the employee photo. Each picker change is read back with UpdateData and stored as a
 * binary setting, which RestoreSavedRange reads on the next start.
 */
#include "browser/C_PreviewForm.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "browser/CStaticLabel.h"
#include "browser/SelectionPhotos.h"
#include "browser/controls/CStaticPic.h"
#include "browser/core/ListColumns.h"
#include "browser/core/LoadRegistrations.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/core/Logging.h"
#include "platform/db/ADORecordset.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/CWaitCursor.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QSignalBlocker>

#include <iterator>
#include <utility>

namespace browser {

using namespace platform::framework;
using platform::oleauto::COleDateTime;

C_PreviewForm::C_PreviewForm() : CResizableFormView(ids::IDD_PREVIEW_FORM)
{
    // All four start at the current moment; RestoreSavedRange replaces those that have a saved
    // value.
    m_dtDateFrom = COleDateTime::GetCurrentTime();
    m_dtDateTo = COleDateTime::GetCurrentTime();
    m_dtTimeFrom = COleDateTime::GetCurrentTime();
    m_dtTimeTo = COleDateTime::GetCurrentTime();

    // The six value labels become CStaticLabel and the two pictures CStaticPic.
    for (int id : {ids::IDC_LBL_DATETIME, ids::IDC_LBL_TERMINAL, ids::IDC_LBL_EVENT, ids::IDC_LBL_MEDIAID,
                   ids::IDC_LBL_DOOR, ids::IDC_LBL_NAME})
        SubclassDlgItem<CStaticLabel>(id);
    SubclassDlgItem<CStaticPic>(ids::IDC_SNAPSHOT);
    SubclassDlgItem<CStaticPic>(ids::IDC_EMPLOYEE_PHOTO);
    ConnectMessageMap();
}

C_PreviewForm::~C_PreviewForm()
{
    ClearRows();
}

void C_PreviewForm::ConnectMessageMap()
{
    // Entries wait for their controls, which the template creates.
    MapClicked(ids::IDC_REFRESH, [this] { OnRefresh(); });
    MapDateTimeChange(ids::IDC_DATE_FROM, [this] { OnDateFromChange(); });
    MapDateTimeChange(ids::IDC_DATE_TO, [this] { OnDateToChange(); });
    MapListItemChanged(ids::IDC_LIST, &C_PreviewForm::OnItemChangedList);
    MapDateTimeChange(ids::IDC_TIME_FROM, [this] { OnTimeFromChange(); });
    MapDateTimeChange(ids::IDC_TIME_TO, [this] { OnTimeToChange(); });
    // The list is made by this factory so that its text callback reaches ListText, which is how
    // the owner-data list gets each cell.
    SetControlFactory(ids::IDC_LIST, [this](const platform::resources::DialogControl&, QWidget* parent) -> QWidget* {
        auto* list = new CListCtrl(parent);
        list->SetTextCallback([this](int item, int subItem) { return ListText(item, subItem); });
        return list;
    });
    MapListClick(ids::IDC_LIST, &C_PreviewForm::OnClickList);
    MapClicked(ids::IDC_CAMERAS, [this] { OnCameras(); });
    MapClicked(ids::IDC_FILTERS, [this] { OnFilters(); });
}

void C_PreviewForm::DoDataExchange(CDataExchange* pDX)
{
    CResizableFormView::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_COMBO_CAMERA, m_comboCamera);
    DDX_Control(pDX, ids::IDC_TIME_TO, m_ctrlTimeTo);
    DDX_Control(pDX, ids::IDC_TIME_FROM, m_ctrlTimeFrom);
    DDX_Control(pDX, ids::IDC_LBL_DATETIME, m_lblDateTime);
    DDX_Control(pDX, ids::IDC_LBL_TERMINAL, m_lblTerminal);
    DDX_Control(pDX, ids::IDC_LBL_EVENT, m_lblEvent);
    DDX_Control(pDX, ids::IDC_LBL_MEDIAID, m_lblMediaID);
    DDX_Control(pDX, ids::IDC_LBL_DOOR, m_lblDoor);
    DDX_Control(pDX, ids::IDC_LBL_NAME, m_lblName);
    DDX_Control(pDX, ids::IDC_SNAPSHOT, m_picSnapshot);
    DDX_Control(pDX, ids::IDC_EMPLOYEE_PHOTO, m_picEmployee);
    DDX_Control(pDX, ids::IDC_LIST, m_list);

    // The pickers report only the operator's changes, not the values put into them here.
    const bool toScreen = !pDX->m_bSaveAndValidate;
    // A blocker given a null object does nothing, so when reading from the screen the pickers keep
    // their signals.
    const QSignalBlocker blockDateFrom(toScreen ? GetDlgItem(ids::IDC_DATE_FROM) : nullptr);
    const QSignalBlocker blockDateTo(toScreen ? GetDlgItem(ids::IDC_DATE_TO) : nullptr);
    const QSignalBlocker blockTimeFrom(toScreen ? GetDlgItem(ids::IDC_TIME_FROM) : nullptr);
    const QSignalBlocker blockTimeTo(toScreen ? GetDlgItem(ids::IDC_TIME_TO) : nullptr);

    DDX_DateTimeCtrl(pDX, ids::IDC_DATE_FROM, m_dtDateFrom);
    DDX_DateTimeCtrl(pDX, ids::IDC_DATE_TO, m_dtDateTo);
    DDX_Text(pDX, ids::IDC_LBL_DATETIME, m_strDateTime);
    DDX_Text(pDX, ids::IDC_LBL_EVENT, m_strEvent);
    DDX_Text(pDX, ids::IDC_LBL_MEDIAID, m_strMediaID);
    DDX_Text(pDX, ids::IDC_LBL_NAME, m_strName);
    DDX_Text(pDX, ids::IDC_LBL_TERMINAL, m_strTerminal);
    DDX_DateTimeCtrl(pDX, ids::IDC_TIME_FROM, m_dtTimeFrom);
    DDX_DateTimeCtrl(pDX, ids::IDC_TIME_TO, m_dtTimeTo);
    DDX_Text(pDX, ids::IDC_LBL_DOOR, m_strDoor);
}

void C_PreviewForm::FitLabelsToTheirTexts()
{
    // The value labels reach to the form's right edge, so that a time or a terminal is not cut, and
    // down to the next row, so that a line of the bold font has its height.
    const int labels[] = {ids::IDC_LBL_NAME,  ids::IDC_LBL_MEDIAID,  ids::IDC_LBL_DATETIME,
                          ids::IDC_LBL_EVENT, ids::IDC_LBL_TERMINAL, ids::IDC_LBL_DOOR};
    // The snapshot's right edge and the employee photo's bottom bound the value labels.
    const int rightEdge = GetDlgItem(ids::IDC_SNAPSHOT)->geometry().right();
    const int bottomEdge = GetDlgItem(ids::IDC_EMPLOYEE_PHOTO)->geometry().bottom();
    int pitch = 0;
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        QWidget* label = GetDlgItem(labels[i]);
        QRect rect = label->geometry();
        rect.setRight(rightEdge);
        // pitch is the distance to the next label's top; the last label keeps the previous one's
        // pitch.
        if (i + 1 < std::size(labels))
            pitch = GetDlgItem(labels[i + 1])->geometry().top() - rect.top();
        // A label 13 high at top 200 with pitch 20 and bottomEdge 215 gets max(13, min(20, 16)) =
        // 16; no label shrinks.
        rect.setHeight(qMax(rect.height(), qMin(pitch, bottomEdge + 1 - rect.top())));
        label->setGeometry(rect);
    }

    // A row caption that its text does not fit ("From:") takes the width it lacks from the date
    // pickers; both pickers give the same, so that the two rows stay aligned.
    int lack = 0;
    for (auto [caption, picker] :
         {std::pair(ids::IDC_STATIC_FROM, ids::IDC_DATE_FROM), std::pair(ids::IDC_STATIC_TO, ids::IDC_DATE_TO)}) {
        auto* label = qobject_cast<QLabel*>(GetDlgItem(caption));
        // Its ink, a free column and the template's gap of a unit before the picker.
        const int wanted = label->fontMetrics().horizontalAdvance(label->text()) + 1 + GetDialogUnits().toPixelsX(1);
        // lack is how far the wider caption would run into its picker: a caption at x 10 wanting
        // 40 pixels before a picker at x 45 lacks 5.
        lack = qMax(lack, label->x() + wanted - GetDlgItem(picker)->x());
    }
    // When both captions fit, nothing moves.
    if (lack <= 0)
        return;
    for (auto [caption, picker] :
         {std::pair(ids::IDC_STATIC_FROM, ids::IDC_DATE_FROM), std::pair(ids::IDC_STATIC_TO, ids::IDC_DATE_TO)}) {
        QWidget* date = GetDlgItem(picker);
        // Each picker's left edge moves right by the same lack while its right edge stays, so the
        // picker narrows.
        date->setGeometry(date->geometry().adjusted(lack, 0, 0, 0));
        QWidget* label = GetDlgItem(caption);
        // The caption then ends one dialog unit before its picker.
        label->resize(date->x() - GetDialogUnits().toPixelsX(1) - label->x(), label->height());
    }
}

void C_PreviewForm::OnInitialUpdate()
{
    CResizableFormView::OnInitialUpdate();
    ResizeParentToFit(true);

    FitLabelsToTheirTexts();

    const QPointF topLeft = TOP_LEFT;
    const QPointF bottomLeft = BOTTOM_LEFT;
    // The list and etched line are anchored at top-left and bottom-left, the value labels at
    // bottom-left and bottom-right, and their captions and the employee photo at bottom-left only.
    AddAnchor(ids::IDC_LIST, topLeft, bottomLeft);
    AddAnchor(ids::IDC_SNAPSHOT, topLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_ETCHED_LINE, topLeft, bottomLeft);
    AddAnchor(ids::IDC_EMPLOYEE_PHOTO, bottomLeft);
    AddAnchor(ids::IDC_LBL_NAME, bottomLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_CAP_NAME, bottomLeft);
    AddAnchor(ids::IDC_LBL_MEDIAID, bottomLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_CAP_MEDIAID, bottomLeft);
    AddAnchor(ids::IDC_LBL_DATETIME, bottomLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_CAP_DATETIME, bottomLeft);
    AddAnchor(ids::IDC_LBL_EVENT, bottomLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_CAP_EVENT, bottomLeft);
    AddAnchor(ids::IDC_LBL_TERMINAL, bottomLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_CAP_TERMINAL, bottomLeft);
    AddAnchor(ids::IDC_LBL_DOOR, bottomLeft, BOTTOM_RIGHT);
    AddAnchor(ids::IDC_CAP_DOOR, bottomLeft);
    AddAnchor(ids::IDC_GROUP_SNAPSHOT, bottomLeft);
    AddAnchor(ids::IDC_CAMERA_ICON, TOP_RIGHT);

    // The owner-data list draws grid lines, selects full rows and shows cut texts as tips itself.
    using platform::resources::LoadStringRes;
    // The column constants are the same ones OnGetDispInfoList checks against ColumnCount.
    m_list->InsertColumn(ColumnDateTime, LoadStringRes(ids::IDS_COL_DATETIME), LVCFMT_LEFT, 100);
    m_list->InsertColumn(ColumnName, LoadStringRes(ids::IDS_COL_NAME), LVCFMT_LEFT, 120);
    m_list->InsertColumn(ColumnMediaId, LoadStringRes(ids::IDS_COL_MEDIAID), LVCFMT_LEFT, 70);
    m_list->InsertColumn(ColumnEvent, LoadStringRes(ids::IDS_COL_EVENT), LVCFMT_LEFT, 60);
    m_list->InsertColumn(ColumnTerminal, LoadStringRes(ids::IDS_COL_TERMINAL), LVCFMT_LEFT, 60);

    ShowBitmap(m_picEmployee, ids::IDB_NOPHOTO);
    // The snapshot's placeholder is g_nNoPhotoBitmap, the employee's IDB_NOPHOTO.
    ShowBitmap(m_picSnapshot, g_nNoPhotoBitmap);

    // Each saved value found is pushed to the pickers as soon as it is read.
    RestoreSavedRange();

    for (QDateTimeEdit* picker : {m_ctrlTimeFrom, m_ctrlTimeTo}) {
        // Blocked so that changing the format reaches none of the time-change handlers.
        const QSignalBlocker blocker(picker);
        picker->setDisplayFormat(QStringLiteral("HH:mm"));
    }
}

void C_PreviewForm::RestoreSavedRange()
{
    struct Saved
    {
        const char* name;
        COleDateTime* member;
    };
    const Saved values[] = {{settings::kDateFrom, &m_dtDateFrom},
                            {settings::kDateTo, &m_dtDateTo},
                            {settings::kTimeFrom, &m_dtTimeFrom},
                            {settings::kTimeTo, &m_dtTimeTo}};
    for (const Saved& saved : values) {
        // A value shorter than 12 bytes counts as missing; of a longer one the first 12 are used.
        const std::optional<QByteArray> bytes =
            theApp.GetProfileBinary(settings::kSectionName, QString::fromLatin1(saved.name));
        const std::optional<COleDateTime> value = bytes ? COleDateTime::fromBytes(*bytes) : std::nullopt;
        // A missing time falls back to 00:00 or 23:59 on the OLE zero date, covering a whole day;
        // a missing date keeps today and skips the screen update.
        if (value) {
            *saved.member = *value;
        } else if (saved.member == &m_dtTimeFrom) {
            m_dtTimeFrom = COleDateTime(1899, 12, 30, 0, 0, 0);
        } else if (saved.member == &m_dtTimeTo) {
            m_dtTimeTo = COleDateTime(1899, 12, 30, 23, 59, 0);
        } else {
            continue;
        }
        // The screen is updated once per changed value, up to four times.
        UpdateData(false);
    }
}

void C_PreviewForm::SaveRangeValue(const char* name, const COleDateTime& value)
{
    // A failed write is silent; the member keeps the new value.
    theApp.WriteProfileBinary(settings::kSectionName, QString::fromLatin1(name), value.toBytes());
}

void C_PreviewForm::OnDateFromChange()
{
    // Reads every control into its member, then saves only the changed one.
    UpdateData(true);
    SaveRangeValue(settings::kDateFrom, m_dtDateFrom);
}

void C_PreviewForm::OnDateToChange()
{
    UpdateData(true);
    SaveRangeValue(settings::kDateTo, m_dtDateTo);
}

void C_PreviewForm::OnTimeFromChange()
{
    UpdateData(true);
    SaveRangeValue(settings::kTimeFrom, m_dtTimeFrom);
}

void C_PreviewForm::OnTimeToChange()
{
    UpdateData(true);
    SaveRangeValue(settings::kTimeTo, m_dtTimeTo);
}

QString C_PreviewForm::ListText(int item, int subItem)
{
    // A cell longer than the buffer comes back cut to kListTextBuffer - 1 characters.
    QChar buffer[kListTextBuffer];
    // Zeroed first, so a request OnGetDispInfoList declines yields an empty text.
    buffer[0] = QChar(0);
    NMLVDISPINFO info;
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = kListTextBuffer;
    long result = 0;
    OnGetDispInfoList(&info, &result);
    int length = 0;
    // Bounded by the buffer in case no terminator is written.
    while (length < kListTextBuffer && buffer[length] != QChar(0))
        ++length;
    return QString(buffer, length);
}

void C_PreviewForm::OnGetDispInfoList(NMLVDISPINFO* pDispInfo, long* pResult)
{
    // A request without LVIF_TEXT is left alone, *pResult included.
    if (!(pDispInfo->mask & LVIF_TEXT))
        return;
    *pResult = 0;
    if (pDispInfo->iItem < 0)
        return;
    // An out-of-range row or column, no buffer or no room leaves the caller's text as it was.
    if (std::size_t(pDispInfo->iItem) >= m_rows.size() || !pDispInfo->pszText || pDispInfo->cchTextMax <= 0
        || pDispInfo->iSubItem < 0 || pDispInfo->iSubItem >= ColumnCount)
        return;
    const QString text = m_rows.columnText(std::size_t(pDispInfo->iItem), pDispInfo->iSubItem);
    // cchTextMax 8 and a 12-character text copy 7 characters and the terminator.
    const int count = int(qMin<qsizetype>(text.size(), pDispInfo->cchTextMax - 1));
    std::copy_n(text.constData(), count, pDispInfo->pszText);
    pDispInfo->pszText[count] = QChar(0);
}

void C_PreviewForm::OnClickList(long* pResult)
{
    *pResult = 0;
}

void C_PreviewForm::OnFilters()
{
    // Refreshes only when the dialog is accepted with its refresh flag set.
    if (m_dlgFilter.DoModal() == IDOK && m_dlgFilter.m_bRefreshNow)
        OnRefresh();
}

void C_PreviewForm::OnCameras()
{
    // When the options dialog returns false, the combo and labels stay as they were.
    if (!theApp.ShowOptions(3))
        return;
    m_comboCamera->clear();
    m_comboCamera->setEnabled(false);
    // The combo is rebuilt for the selected row from the list's texts; with no selection it stays
    // empty and disabled.
    const int item = m_list->GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return;
    m_strDateTime = m_list->GetItemText(item, ColumnDateTime);
    m_strMediaID = m_list->GetItemText(item, ColumnMediaId);
    m_strName = m_list->GetItemText(item, ColumnName);
    m_strEvent = m_list->GetItemText(item, ColumnEvent);
    m_strTerminal = m_list->GetItemText(item, ColumnTerminal);
    FillCameraCombo();
}

void C_PreviewForm::ClearRows()
{
    m_rows.clear();
}

void C_PreviewForm::OnRefresh()
{
    const CWaitCursor wait;
    // The count drops to zero before the store is cleared, so the list asks for no row that is
    // gone.
    m_list->SetItemCountEx(0);
    ClearRows();
    // The show buttons stay disabled until a selected row has cameras.
    EnableDlgItem(ids::IDC_SHOW, false);
    EnableDlgItem(ids::IDC_SHOW_NEW, false);
    // Reads the range from the pickers before the query is built.
    UpdateData(true);

    // Database type 1 runs the user's own SQL with its configured field names instead of the built
    // query.
    if (theApp.m_nDatabaseType == 1) {
        m_strQuery = theApp.m_strUserSQL;
        RefreshUserDatabase();
        return;
    }
    m_strQuery = BuildRegistrationQuery(m_dtDateFrom, m_dtTimeFrom, m_dtDateTo, m_dtTimeTo, m_dlgFilter.QueryChoices());
    // A failed query or a connection lost mid-walk leaves the store empty.
    LoadRegistrations(theApp.m_db, m_strQuery, platform::resources::LoadStringRes(ids::IDS_MANUAL), m_rows);
    // The list reads texts on demand, so setting the count is enough to show the rows.
    m_list->SetItemCountEx(int(m_rows.size()));
}

void C_PreviewForm::RefreshUserDatabase()
{
    UserDbFields fields;
    fields.dateTime = theApp.m_strDateTimeField;
    fields.name = theApp.m_strNameField;
    fields.mediaId = theApp.m_strMediaIDField;
    fields.event = theApp.m_strEventField;
    fields.terminal = theApp.m_strTerminalField;
    fields.department = theApp.m_strDepartmentField;
    LoadUserRegistrations(theApp.m_db, m_strQuery, m_dtDateFrom, m_dtTimeFrom, m_dtDateTo, m_dtTimeTo,
                          m_dlgFilter.QueryChoices(), fields, platform::resources::LoadStringRes(ids::IDS_MANUAL),
                          m_rows);
    m_list->SetItemCountEx(int(m_rows.size()));
}

void C_PreviewForm::ShowBitmap(CStaticPic* picture, int bitmapId)
{
    // A bitmap that the resource module lacks leaves the picture empty.
    picture->m_img.CreateFromImage(platform::resources::ResourceModule::current().bitmap(bitmapId));
}

void C_PreviewForm::OnItemChangedList(const NMLISTVIEW* pNMListView, long* pResult)
{
    *pResult = 0;
    // A deselection only empties the combo and disables the show buttons; the labels and pictures
    // keep the last row.
    const bool selected = pNMListView->uNewState & LVIS_SELECTED;
    const std::optional<RowData> row =
        pNMListView->iItem >= 0 ? m_rows.find(std::size_t(pNMListView->iItem)) : std::nullopt;
    // A selection of a row that the store cannot find changes nothing.
    if (selected && !row)
        return;
    m_comboCamera->clear();
    m_comboCamera->setEnabled(false);
    if (!selected) {
        EnableDlgItem(ids::IDC_SHOW, false);
        EnableDlgItem(ids::IDC_SHOW_NEW, false);
        return;
    }
    const CWaitCursor wait;
    // Copied: the rows may not change under the handler, but the texts are small.
    const RowData current = *row;
    m_strDateTime = current.m_strDateTime;
    m_strMediaID = current.m_strCard;
    m_strName = current.m_strName;
    // Event and terminal are shown as their code, a space and their text.
    m_strEvent = current.m_strEvent + QLatin1Char(' ') + current.m_strEventText;
    m_strTerminal = current.m_strTerminal + QLatin1Char(' ') + current.m_strTerminalText;
    m_strDoor = current.m_strDoor;
    // FillCameraCombo ends with UpdateData(false), which also puts the texts set above on the
    // labels.
    FillCameraCombo();

    // Each picture is repainted after its image is replaced.
    LoadSnapshot(current);
    m_picSnapshot->update();
    LoadEmployeePhoto(current);
    m_picEmployee->update();
}

void C_PreviewForm::LoadSnapshot(const RowData& row)
{
    platform::image::CxImage image;
    int placeholder = 0;
    // Storage 1 reads the snapshot from a table; otherwise it comes from the photo folder, by the
    // date-time and media id just set.
    if (theApp.m_nPhotoStorage == 1) {
        platform::db::CADORecordset rs(&theApp.m_db);
        placeholder = LoadCheckpointPhotoFromTable(rs, row, image);
    } else {
        placeholder = LoadCheckpointPhotoFromFolder(theApp.m_strPhotoFolder, m_strDateTime, m_strMediaID, image);
    }
    // A nonzero result is the id of a placeholder bitmap shown instead of the image.
    if (placeholder)
        ShowBitmap(m_picSnapshot, placeholder);
    else
        m_picSnapshot->m_img = image;
}

void C_PreviewForm::LoadEmployeePhoto(const RowData& row)
{
    EmployeePhotoSource source;
    source.databaseType = theApp.m_nDatabaseType;
    source.imagePath = theApp.m_bImagePath;
    source.noPhoto = theApp.m_bNoPhoto;
    source.userSql = theApp.m_strUserSQL;
    source.mediaIdField = theApp.m_strMediaIDField;
    source.photoField = theApp.m_strPhotoField;

    platform::image::CxImage image;
    platform::db::CADORecordset rs(&theApp.m_db);
    const int placeholder = browser::LoadEmployeePhoto(rs, row, source, image);
    // Same rule as for the snapshot: nonzero means a placeholder bitmap id.
    if (placeholder)
        ShowBitmap(m_picEmployee, placeholder);
    else
        m_picEmployee->m_img = image;
}

void C_PreviewForm::FillCameraCombo()
{
    const QStringList names = theApp.CamerasForRegistration(m_strTerminal, m_strEvent);
    // The buttons are enabled for each name; with no names they stay disabled as the callers left
    // them.
    for (const QString& name : names) {
        m_comboCamera->addItem(name);
        EnableDlgItem(ids::IDC_SHOW, true);
        EnableDlgItem(ids::IDC_SHOW_NEW, true);
    }
    if (m_comboCamera->count() >= 1)
        m_comboCamera->setCurrentIndex(0);
    // The combo is enabled only when it offers a choice of two or more cameras; a single camera is
    // shown selected but disabled.
    if (m_comboCamera->count() > 1)
        m_comboCamera->setEnabled(true);
    UpdateData(false);
}

} // namespace browser
