/*
 * Lets the user pick, from a table or a typed SQL query on a connection of its own, the column
 * holding each of seven fields, previewing the first row's values and the photo. Table mode lists
 * tables from the schema and opens the chosen one; SQL mode opens the query; either way every
 * column name goes into all seven lists, whose selections come from an index array kept per mode.
 * Selection handlers write into that array, which is reset to zeros when the table or query
 * changes. OK requires a column for each needed field and copies the mapping into theApp.
 */
#include "browser/dialogs/CD_UserDatabase.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/controls/CStaticPic.h"
#include "browser/core/PictureField.h"
#include "browser/core/RecordsetWalk.h"
#include "platform/db/ComError.h"
#include "platform/db/SqlQuery.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace browser {

using namespace platform::framework;
using platform::db::CADORecordset;
using platform::db::ComError;

namespace {

// Passed when a preview reads a column, so a date-time value shows as day.month.year.
// hour:minute:second.
const QString kPreviewDateFormat = QStringLiteral("%d.%m.%Y. %H:%M:%S");

} // namespace

// The SQL text is taken only in SQL mode; m_strLastSQL starts equal to it, so the first run of the
// stored query does not count as a changed query.
CD_UserDatabase::CD_UserDatabase(QWidget* parent)
    : CDialog(ids::IDD_USER_DATABASE, parent)
    , m_nMode(theApp.m_nUserDbMode)
    , m_strSQL(m_nMode == 1 ? theApp.m_strUserSQL : QString())
    , m_bNoPhoto(theApp.m_bNoPhoto)
    , m_bImagePath(theApp.m_bImagePath)
    , m_strLastSQL(m_strSQL)
    , m_rsSchema(&m_dbUser)
    , m_rsData(&m_dbUser)
{
    // Makes the photo control a CStaticPic, whose m_img the photo preview loads and
    // ShowPlaceholder fills.
    SubclassDlgItem<CStaticPic>(ids::IDC_UDB_PHOTO);
    ConnectMessageMap();
}

CD_UserDatabase::~CD_UserDatabase() = default;

// Each button or list calls its handler; the handlers of the seven column lists all end in
// OnSelchangeField.
void CD_UserDatabase::ConnectMessageMap()
{
    MapClicked(ids::IDC_UDB_TABLE_MODE, [this] { OnTableMode(); });
    MapClicked(ids::IDC_UDB_SQL_MODE, [this] { OnSqlMode(); });
    MapClicked(ids::IDC_UDB_RUN_QUERY, [this] { OnRunQuery(); });
    MapComboSelChange(ids::IDC_UDB_TABLE, [this] { OnSelchangeTable(); });
    MapComboSelChange(ids::IDC_UDB_DATETIME_FIELD, [this] { OnSelchangeDateTimeField(); });
    MapComboSelChange(ids::IDC_UDB_DEPARTMENT_FIELD, [this] { OnSelchangeDepartmentField(); });
    MapComboSelChange(ids::IDC_UDB_EVENT_FIELD, [this] { OnSelchangeEventField(); });
    MapComboSelChange(ids::IDC_UDB_MEDIAID_FIELD, [this] { OnSelchangeMediaIDField(); });
    MapComboSelChange(ids::IDC_UDB_NAME_FIELD, [this] { OnSelchangeNameField(); });
    MapComboSelChange(ids::IDC_UDB_TERMINAL_FIELD, [this] { OnSelchangeTerminalField(); });
    MapComboSelChange(ids::IDC_UDB_PHOTO_FIELD, [this] { OnSelchangePhotoField(); });
    MapClicked(ids::IDC_UDB_NO_PHOTO, [this] { OnNoPhoto(); });
    MapClicked(ids::IDC_UDB_IMAGE_PATH, [this] { OnImagePath(); });
}

// Binds the control pointers the other methods use and exchanges the mode radio, the SQL text and
// the two photo checks; handlers call UpdateData(true) first so these members match the controls.
void CD_UserDatabase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_UDB_IMAGE_PATH, m_chkImagePath);
    DDX_Control(pDX, ids::IDC_UDB_PHOTO, m_picPhoto);
    DDX_Control(pDX, ids::IDC_UDB_PHOTO_FIELD, m_cbPhoto);
    DDX_Control(pDX, ids::IDC_UDB_DEPARTMENT, m_edDepartment);
    DDX_Control(pDX, ids::IDC_UDB_TERMINAL, m_edTerminal);
    DDX_Control(pDX, ids::IDC_UDB_NAME, m_edName);
    DDX_Control(pDX, ids::IDC_UDB_EVENT, m_edEvent);
    DDX_Control(pDX, ids::IDC_UDB_MEDIAID, m_edMediaID);
    DDX_Control(pDX, ids::IDC_UDB_DATETIME, m_edDateTime);
    DDX_Control(pDX, ids::IDC_UDB_TERMINAL_FIELD, m_cbTerminal);
    DDX_Control(pDX, ids::IDC_UDB_NAME_FIELD, m_cbName);
    DDX_Control(pDX, ids::IDC_UDB_MEDIAID_FIELD, m_cbMediaID);
    DDX_Control(pDX, ids::IDC_UDB_EVENT_FIELD, m_cbEvent);
    DDX_Control(pDX, ids::IDC_UDB_DEPARTMENT_FIELD, m_cbDepartment);
    DDX_Control(pDX, ids::IDC_UDB_DATETIME_FIELD, m_cbDateTime);
    DDX_Control(pDX, ids::IDC_UDB_SQL, m_edSQL);
    DDX_Control(pDX, ids::IDC_UDB_RUN_QUERY, m_btnRunQuery);
    DDX_Control(pDX, ids::IDC_UDB_TABLE, m_cbTable);
    DDX_Radio(pDX, ids::IDC_UDB_TABLE_MODE, m_nMode);
    DDX_Text(pDX, ids::IDC_UDB_SQL, m_strSQL);
    DDX_Check(pDX, ids::IDC_UDB_NO_PHOTO, m_bNoPhoto);
    DDX_Check(pDX, ids::IDC_UDB_IMAGE_PATH, m_bImagePath);
}

// Maps a Field value to its combo in enum order; field must lie in 0..FieldCount-1, as
// std::array's operator[] does no range check.
QComboBox* CD_UserDatabase::List(int field) const
{
    const std::array<QComboBox*, FieldCount> lists{m_cbDateTime, m_cbName,       m_cbMediaID, m_cbEvent,
                                                   m_cbTerminal, m_cbDepartment, m_cbPhoto};
    return lists[static_cast<size_t>(field)];
}

// Only the six text fields have a preview edit, so field must be below Photo; every caller checks
// that.
QLineEdit* CD_UserDatabase::Preview(int field) const
{
    const std::array<QLineEdit*, Photo> previews{m_edDateTime, m_edName,     m_edMediaID,
                                                 m_edEvent,    m_edTerminal, m_edDepartment};
    return previews[static_cast<size_t>(field)];
}

// Table and SQL mode keep separate selections, so switching mode and back restores each mode's own
// choice within one opening of the dialog.
std::array<short, CD_UserDatabase::FieldCount>& CD_UserDatabase::ModeIndexes()
{
    return m_nMode == 1 ? m_nSqlFieldIndex : m_nTableFieldIndex;
}

// m_bInitialising lets LoadTables select the stored table; stored column names are applied only
// when the stored query opened or the stored table was found, otherwise each list stays on the
// first column of whatever was opened.
bool CD_UserDatabase::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bInitialising = true;
    // The typed text of the table list never becomes an item.
    m_cbTable->setInsertPolicy(QComboBox::NoInsert);
    m_btnRunQuery->setEnabled(m_nMode == 1);
    m_edSQL->setEnabled(m_nMode == 1);
    m_cbTable->setEnabled(m_nMode == 0);
    m_chkImagePath->setEnabled(!m_bNoPhoto);

    // A failed open leaves every list empty, so OK is then refused because no field has a column.
    if (!m_dbUser.Open(theApp.m_strConnection, QString(), QString())) {
        AfxMessageBox(ids::IDS_BAD_DATABASE, MB_ICONERROR | MB_OK);
    } else if (m_nMode == 1) {
        OnRunQuery();
        if (m_rsData.IsOpen())
            ShowStoredSelections();
    } else {
        LoadTables();
        if (m_bTableFound)
            ShowStoredSelections();
    }
    // Syncs the photo controls with the stored no-photo check and draws the first photo.
    OnNoPhoto();
    m_bInitialising = false;
    return true;
}

void CD_UserDatabase::OnTableMode()
{
    // The lists are cleared because the query's columns do not belong to a table. An empty table
    // list (the dialog opened in SQL mode) is loaded first, which selects the first table;
    // otherwise the selected table is reopened with its stored indexes.
    UpdateData(true);
    ClearPreview(true);
    m_btnRunQuery->setEnabled(false);
    m_edSQL->setEnabled(false);
    m_cbTable->setEnabled(true);
    if (m_cbTable->count() == 0) {
        if (LoadTables() != 0)
            OnSelchangeTable();
    } else {
        OnSelchangeTable();
    }
}

void CD_UserDatabase::OnSqlMode()
{
    UpdateData(true);
    m_btnRunQuery->setEnabled(true);
    m_edSQL->setEnabled(true);
    m_cbTable->setEnabled(false);
    // An empty query leaves all seven lists empty and the photo on its placeholder; a non-empty
    // one is run again with the SQL mode's own indexes.
    if (m_strSQL.isEmpty()) {
        ClearPreview(true);
        // The table's data does not belong to this mode.
        m_rsData.Close();
        if (!m_bNoPhoto)
            ShowPhotoPreview(m_cbPhoto);
    } else {
        OnRunQuery();
    }
}

void CD_UserDatabase::OnRunQuery()
{
    UpdateData(true);
    // Leading spaces are dropped so a query differing only in them counts as the same query.
    m_strSQL = platform::db::WithoutLeadingSpace(m_strSQL);
    // A changed query resets every SQL index to 0, the first column: indexes such as {3,1,...}
    // from a five-column query would otherwise point at unrelated columns of the new one.
    if (m_strSQL != m_strLastSQL) {
        m_nSqlFieldIndex.fill(0);
        m_strLastSQL = m_strSQL;
    }
    ClearPreview(true);
    if (m_strSQL.isEmpty() || !m_rsData.Open(m_strSQL, CADORecordset::openUnknown)) {
        // No data: the previews stay empty and the photo shows the placeholder, not the last photo.
        m_rsData.Close();
        if (!m_bNoPhoto)
            ShowPhotoPreview(m_cbPhoto);
        return;
    }
    // Every column goes into all seven lists in result order, so an index means the same column in
    // each list.
    for (int i = 0; i < m_rsData.GetFieldCount(); ++i)
        AddColumnName(m_rsData.GetFieldName(i));
    ApplyFieldIndexes();
}

void CD_UserDatabase::OnSelchangeTable()
{
    UpdateData(true);
    const int selected = m_cbTable->currentIndex();
    // A different table resets every table index to the first column; reselecting the same table
    // keeps them.
    if (selected != m_nLastTable) {
        m_nTableFieldIndex.fill(0);
        m_nLastTable = static_cast<short>(selected);
    }
    const QString table = GetComboText(m_cbTable);
    ClearPreview(true);
    // Restricted to the table's name: the rows are those of the whole rowset that carry it.
    if (!table.isEmpty() && m_rsSchema.OpenSchema(CADORecordset::schemaColumns, table)) {
        try {
            ForEachRow(m_rsSchema, [this, &table](CADORecordset& row) {
                QString name;
                QString column;
                row.GetFieldValue(QStringLiteral("TABLE_NAME"), name);
                if (name == table && row.GetFieldValue(QStringLiteral("COLUMN_NAME"), column))
                    AddColumnName(column);
                return true;
            });
        } catch (const ComError&) {
            // Logged by the database layer; the lists keep what was read.
        }
        m_rsSchema.Close();
    }
    // The data rowset supplies only the preview values; if it cannot be opened, the column lists
    // stay filled but the previews stay empty and the photo shows the placeholder.
    if (!table.isEmpty()
        && m_rsData.Open(QStringLiteral("SELECT * FROM %1").arg(m_dbUser.QuoteIdentifier(table)),
                         CADORecordset::openUnknown)) {
        ApplyFieldIndexes();
    } else {
        m_rsData.Close();
        if (!m_bNoPhoto)
            ShowPhotoPreview(m_cbPhoto);
    }
}

// Returns the number of rows of the tables schema, which counts every schema row, not only the
// tables and views added; 0 when the schema cannot be opened or has no rows, and then nothing is
// added and no table is opened.
long CD_UserDatabase::LoadTables()
{
    if (!m_rsSchema.OpenSchema(CADORecordset::schemaTables))
        return 0;
    long count = 0;
    QStringList names;
    try {
        count = m_rsSchema.GetRecordCount();
        if (count == 0)
            return 0;
        ForEachRow(m_rsSchema, [&names](CADORecordset& row) {
            QString type;
            QString name;
            row.GetFieldValue(QStringLiteral("TABLE_TYPE"), type);
            if ((type == QLatin1String("TABLE") || type == QLatin1String("VIEW"))
                && row.GetFieldValue(QStringLiteral("TABLE_NAME"), name))
                names << name;
            return true;
        });
    } catch (const ComError&) {
        // Logged by the database layer; the list keeps what was read.
    }
    m_rsSchema.Close();
    {
        // Signals are blocked so filling and selecting do not fire OnSelchangeTable; it is called
        // once explicitly below.
        const QSignalBlocker blocker(m_cbTable);
        // One insertion: the sorted list orders the names once.
        m_cbTable->addItems(names);
        int index = 0;
        // Only while the dialog opens is the stored table looked up, case-insensitively (stored
        // "Events" matches an item "EVENTS"); a later reload selects the first name.
        if (m_bInitialising) {
            const int found = m_cbTable->findText(theApp.m_strTable, Qt::MatchFixedString);
            m_bTableFound = found >= 0;
            if (m_bTableFound)
                index = found;
        }
        // An empty list gets -1, no selection, so OnSelchangeTable sees an empty name and opens
        // nothing.
        m_cbTable->setCurrentIndex(index < m_cbTable->count() ? index : -1);
    }
    OnSelchangeTable();
    return count;
}

// The combos are emptied under blocked signals so the clear cannot run OnSelchangeField and
// overwrite a stored index with -1; the six preview edits are emptied in every case.
void CD_UserDatabase::ClearPreview(bool lists)
{
    if (lists) {
        for (int field = 0; field < FieldCount; ++field) {
            const QSignalBlocker blocker(List(field));
            List(field)->clear();
        }
    }
    for (int field = 0; field < Photo; ++field)
        Preview(field)->setText(QString());
}

// Blocked signals: the first item added to an empty combo becomes current, which could otherwise
// run OnSelchangeField once per column.
void CD_UserDatabase::AddColumnName(const QString& name)
{
    for (int field = 0; field < FieldCount; ++field) {
        const QSignalBlocker blocker(List(field));
        List(field)->addItem(name);
    }
}

// Selects each list's stored index for the current mode, -1 when the index is past the list's end
// (index 5 with three columns), then fills its preview; the photo is drawn last and only when
// photos are on.
void CD_UserDatabase::ApplyFieldIndexes()
{
    const auto& indexes = ModeIndexes();
    for (int field = 0; field < FieldCount; ++field) {
        QComboBox* list = List(field);
        {
            const QSignalBlocker blocker(list);
            const int index = indexes[static_cast<size_t>(field)];
            list->setCurrentIndex(index < list->count() ? index : -1);
        }
        if (field < Photo)
            ShowFirstRowValue(list, Preview(field));
    }
    if (!m_bNoPhoto)
        ShowPhotoPreview(m_cbPhoto);
}

// False when no data rowset is open, when it has no rows, or when asking for the count fails.
bool CD_UserDatabase::DataHasRows()
{
    try {
        return m_rsData.IsOpen() && m_rsData.GetRecordCount() > 0;
    } catch (const ComError&) {
        return false;
    }
}

// The first row is read anew each time; with no rows all six previews are cleared, not just this
// one. A column that cannot be read shows as empty text.
void CD_UserDatabase::ShowFirstRowValue(QComboBox* list, QLineEdit* preview)
{
    const QString column = GetComboText(list);
    if (!DataHasRows()) {
        ClearPreview(false);
        return;
    }
    QString value;
    try {
        m_rsData.MoveFirst();
        m_rsData.GetFieldValue(column, value, kPreviewDateFormat);
    } catch (const ComError&) {
        value.clear();
    }
    preview->setText(value);
}

// m_nPhotoPlaceholder records which bitmap is shown, as PhotoPlaceholder() reports.
void CD_UserDatabase::ShowPlaceholder(int bitmapId)
{
    // A bitmap that the resource module lacks leaves the picture empty.
    m_picPhoto->m_img.CreateFromImage(platform::resources::ResourceModule::current().bitmap(bitmapId));
    m_nPhotoPlaceholder = bitmapId;
}

// In path mode the column's value is a file name loaded as an image; otherwise the column is read
// as picture bytes. A picture read as Empty shows IDB_NOPHOTO; a failed load, a non-byte column or
// an error shows g_nNoPhotoBitmap; a successful read leaves the placeholder at 0.
void CD_UserDatabase::ShowPhotoPreview(QComboBox* list)
{
    // No data (a failed query or table, no rows): the placeholder, never the previous photo.
    int placeholder = g_nNoPhotoBitmap;
    if (DataHasRows()) {
        placeholder = 0;
        try {
            m_rsData.MoveFirst();
            const QString column = GetComboText(list);
            if (m_bImagePath) {
                QString path;
                m_rsData.GetFieldValue(column, path, QString());
                if (!m_picPhoto->m_img.Load(path, platform::image::CXIMAGE_FORMAT_UNKNOWN))
                    placeholder = g_nNoPhotoBitmap;
            } else {
                switch (ReadPictureField(m_rsData, column, m_picPhoto->m_img)) {
                case PictureRead::Empty:
                    placeholder = ids::IDB_NOPHOTO;
                    break;
                case PictureRead::NotBytes:
                    placeholder = g_nNoPhotoBitmap;
                    break;
                case PictureRead::Read:
                    break;
                }
            }
        } catch (const ComError&) {
            placeholder = g_nNoPhotoBitmap;
        }
    }
    if (placeholder)
        ShowPlaceholder(placeholder);
    else
        m_nPhotoPlaceholder = 0;
    // Repaints in every case so the control shows whichever image was just loaded.
    m_picPhoto->update();
}

// Stores the selection, -1 when none, in the current mode's array, then refreshes only that
// field's preview; the photo is left undrawn while photos are off.
void CD_UserDatabase::OnSelchangeField(Field field)
{
    QComboBox* list = List(field);
    ModeIndexes()[static_cast<size_t>(field)] = static_cast<short>(list->currentIndex());
    if (field == Photo) {
        if (!m_bNoPhoto)
            ShowPhotoPreview(list);
    } else {
        ShowFirstRowValue(list, Preview(field));
    }
}

void CD_UserDatabase::OnSelchangeDateTimeField()
{
    OnSelchangeField(DateTime);
}

void CD_UserDatabase::OnSelchangeDepartmentField()
{
    OnSelchangeField(Department);
}

void CD_UserDatabase::OnSelchangeEventField()
{
    OnSelchangeField(Event);
}

void CD_UserDatabase::OnSelchangeMediaIDField()
{
    OnSelchangeField(MediaID);
}

void CD_UserDatabase::OnSelchangeNameField()
{
    OnSelchangeField(Name);
}

void CD_UserDatabase::OnSelchangeTerminalField()
{
    OnSelchangeField(Terminal);
}

void CD_UserDatabase::OnSelchangePhotoField()
{
    OnSelchangeField(Photo);
}

// Enables or disables the photo list, picture and path check to match the check and writes the
// controls back; turning photos off only repaints the disabled picture, turning them on draws the
// selected photo column.
void CD_UserDatabase::OnNoPhoto()
{
    UpdateData(true);
    m_cbPhoto->setEnabled(!m_bNoPhoto);
    m_picPhoto->m_img.Enable(!m_bNoPhoto);
    m_chkImagePath->setEnabled(!m_bNoPhoto);
    UpdateData(false);
    if (m_bNoPhoto)
        m_picPhoto->update();
    else
        ShowPhotoPreview(m_cbPhoto);
}

// Switching between path and byte reading redraws the photo through the photo list's handler,
// which also re-records its index.
void CD_UserDatabase::OnImagePath()
{
    UpdateData(true);
    OnSelchangePhotoField();
}

void CD_UserDatabase::OnShowWindow(bool bShow)
{
    if (bShow && !m_bNoPhoto)
        ShowPhotoPreview(m_cbPhoto);
}

// Each time the window is shown the photo is redrawn, unless photos are off.
void CD_UserDatabase::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    OnShowWindow(true);
}

// The two rowsets on m_dbUser are closed before the connection itself.
void CD_UserDatabase::OnDestroy()
{
    m_rsSchema.Close();
    m_rsData.Close();
    m_dbUser.Close();
}

// done ends the dialog with either result, so the connection closes whenever it ends, after the
// base class has finished.
void CD_UserDatabase::done(int result)
{
    CDialog::done(result);
    OnDestroy();
}

// Selects each stored column name, matched case-insensitively; a name not found gives -1, no
// selection. OnSelchangeField then records that index and fills the preview, so the stored mapping
// becomes this mode's indexes.
void CD_UserDatabase::ShowStoredSelections()
{
    const std::array<const QString*, FieldCount> stored{
        &theApp.m_strDateTimeField, &theApp.m_strNameField,       &theApp.m_strMediaIDField, &theApp.m_strEventField,
        &theApp.m_strTerminalField, &theApp.m_strDepartmentField, &theApp.m_strPhotoField};
    for (int field = 0; field < FieldCount; ++field) {
        QComboBox* list = List(field);
        {
            const QSignalBlocker blocker(list);
            list->setCurrentIndex(list->findText(*stored[static_cast<size_t>(field)], Qt::MatchFixedString));
        }
        OnSelchangeField(static_cast<Field>(field));
    }
}

// Empty for a null combo or one without a selection, which OnOK treats as an undefined field.
QString CD_UserDatabase::GetComboText(const QComboBox* combo)
{
    const int index = combo ? combo->currentIndex() : -1;
    return index < 0 ? QString() : combo->itemText(index);
}

// Columns in Field order, each quoted by QuoteIdentifier; as Photo is last, the loop can stop
// there when photos are off. With columns a to g and table t the result is SELECT a, ..., g FROM
// t, quoted as the database needs.
QString CD_UserDatabase::BuildTableQuery(const std::array<QString, FieldCount>& columns, const QString& table) const
{
    QStringList list;
    for (int field = 0; field < FieldCount; ++field) {
        if (field == Photo && m_bNoPhoto)
            break;
        list << m_dbUser.QuoteIdentifier(columns[static_cast<size_t>(field)]);
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(list.join(QStringLiteral(", ")), m_dbUser.QuoteIdentifier(table));
}

void CD_UserDatabase::OnOK()
{
    std::array<QString, FieldCount> columns;
    for (int field = 0; field < FieldCount; ++field)
        columns[static_cast<size_t>(field)] = GetComboText(List(field));
    // Checked before anything is copied: a refused OK leaves the application's mapping as it was.
    bool complete = m_bNoPhoto || !columns[Photo].isEmpty();
    // Each of the six text fields must have a column; the photo field only while photos are on.
    for (int field = 0; field < Photo; ++field)
        complete = complete && !columns[static_cast<size_t>(field)].isEmpty();
    if (!complete) {
        AfxMessageBox(ids::IDS_FIELDS_UNDEFINED, MB_ICONERROR | MB_OK);
        return;
    }
    const QString table = GetComboText(m_cbTable);
    theApp.m_strDateTimeField = columns[DateTime];
    theApp.m_strNameField = columns[Name];
    theApp.m_strMediaIDField = columns[MediaID];
    theApp.m_strEventField = columns[Event];
    theApp.m_strTerminalField = columns[Terminal];
    theApp.m_strDepartmentField = columns[Department];
    // The photo column is stored even with photos off, then possibly empty.
    theApp.m_strPhotoField = columns[Photo];
    theApp.m_bNoPhoto = m_bNoPhoto;
    theApp.m_bImagePath = m_bImagePath;
    theApp.m_strTable = table;
    theApp.m_nUserDbMode = static_cast<short>(m_nMode);
    // SQL mode: the query whose columns the lists show, not the edit's text.
    theApp.m_strUserSQL = m_nMode == 1 ? m_rsData.GetQuery() : BuildTableQuery(columns, table);
    CDialog::OnOK();
}

} // namespace browser
