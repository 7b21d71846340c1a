/*
 * Runs the filter dialog: check boxes, a scope radio group, and employee and department combos
 * filled from the application's connection. In database type 1 the combos hold the distinct values
 * of one column, taken from the user's SQL. Otherwise they hold the built-in department and
 * employee queries, with parallel id vectors whose entries line up with the combo entries.
 * QueryChoices hands those ids to query building as empty optionals when the index lies outside
 * them. The choices are saved on opening and put back on Cancel, and OK also saves the selected
 * entries' texts.
 */
#include "browser/dialogs/CD_Filter.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/core/RecordsetWalk.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADORecordset.h"
#include "platform/framework/CWaitCursor.h"
#include "platform/framework/DataExchange.h"

#include <QComboBox>

#include <functional>
#include <optional>

namespace browser {

using namespace platform::framework;
using platform::db::CADORecordset;

namespace {

// Selects entry index of combo (none when the list lacks it) and returns the entry's text.
QString SelectEntry(QComboBox* combo, int& index)
{
    // An index outside the list selects nothing and is stored back as -1, so the text comes back
    // empty.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    index = combo->currentIndex();
    return index < 0 ? QString() : combo->itemText(index);
}

QString EntryText(const QComboBox* combo, int index)
{
    return combo && index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
}

std::optional<QString> IdAt(const std::vector<QString>& ids, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= ids.size())
        return std::nullopt;
    return ids[static_cast<size_t>(index)];
}

// Runs query on the application's connection and hands each row to row; false on a failed open, an
// empty result or a database error while walking. sortField, when given, sorts the result first.
bool FillFromQuery(const QString& query, const std::function<void(CADORecordset&)>& row, const QString& sortField = {})
{
    CADORecordset rs(&theApp.m_db);
    // The visitor always returns true, so the walk covers every row.
    const auto visit = [&row](CADORecordset& current) {
        row(current);
        return true;
    };
    const auto sort = [&sortField](CADORecordset& result) {
        if (!sortField.isEmpty())
            result.SetSort(sortField);
    };
    // Only Walked counts as success, so an empty result is also false.
    return WalkRecordset(rs, query, visit, sort) == WalkResult::Walked;
}

QString FieldText(CADORecordset& rs, const QString& field)
{
    QString value;
    rs.GetFieldValue(field, value, QString());
    return value;
}

} // namespace

CD_Filter::CD_Filter(QWidget* parent) : CDialog(ids::IDD_FILTER, parent)
{
    ConnectMessageMap();
}

CD_Filter::~CD_Filter() = default;

void CD_Filter::ConnectMessageMap()
{
    // Only these five controls change which controls are enabled.
    for (int id : {ids::IDC_PERSON_EVENTS, ids::IDC_EMPLOYEES, ids::IDC_SCOPE_PERSON, ids::IDC_SCOPE_DEPARTMENT,
                   ids::IDC_SCOPE_ALL})
        MapClicked(id, [this] { OnOptionClicked(); });
}

QString CD_Filter::SelectedEmployeeId() const
{
    return IdAt(m_employeeIds, m_nEmployee).value_or(QString());
}

QString CD_Filter::SelectedDepartmentId() const
{
    return IdAt(m_departmentIds, m_nDepartment).value_or(QString());
}

FilterChoices CD_Filter::QueryChoices() const
{
    FilterChoices choices;
    choices.m_bPersonEvents = m_bPersonEvents;
    choices.m_bEmployees = m_bEmployees;
    choices.m_bStrangers = m_bStrangers;
    choices.m_bNonIdEvents = m_bNonIdEvents;
    choices.m_nScope = m_nScope;
    choices.employeeId = IdAt(m_employeeIds, m_nEmployee);
    choices.departmentId = IdAt(m_departmentIds, m_nDepartment);
    choices.m_strEmployee = m_strEmployee;
    choices.m_strDepartment = m_strDepartment;
    return choices;
}

void CD_Filter::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_COMBO_EMPLOYEE, m_comboEmployee);
    DDX_Control(pDX, ids::IDC_COMBO_DEPARTMENT, m_comboDepartment);
    DDX_Check(pDX, ids::IDC_EMPLOYEES, m_bEmployees);
    DDX_Check(pDX, ids::IDC_STRANGERS, m_bStrangers);
    DDX_Check(pDX, ids::IDC_NONID_EVENTS, m_bNonIdEvents);
    DDX_Check(pDX, ids::IDC_PERSON_EVENTS, m_bPersonEvents);
    DDX_CBIndex(pDX, ids::IDC_COMBO_DEPARTMENT, m_nDepartment);
    DDX_CBIndex(pDX, ids::IDC_COMBO_EMPLOYEE, m_nEmployee);
    DDX_Check(pDX, ids::IDC_REFRESH_NOW, m_bRefreshNow);
    DDX_Radio(pDX, ids::IDC_SCOPE_PERSON, m_nScope);
}

bool CD_Filter::OnInitDialog()
{
    // The members are saved before anything can change them, so Cancel can restore them as they
    // were when the dialog opened.
    RememberChoices();
    CDialog::OnInitDialog();
    // LoadList fails on a null combo, so the lists are loaded after the base initialisation.
    LoadLists();
    UpdateControls();
    return true;
}

bool CD_Filter::LoadLists()
{
    CWaitCursor wait;
    // && stops at the first failure, so employees are not loaded when departments fail.
    const bool loaded = LoadDepartments() && LoadEmployees();
    if (!loaded) {
        // The id lists keep what was read; the combos show nothing.
        if (m_comboDepartment)
            m_comboDepartment->clear();
        if (m_comboEmployee)
            m_comboEmployee->clear();
    }
    return loaded;
}

bool CD_Filter::LoadDepartments()
{
    return LoadList({m_comboDepartment, m_departmentIds, theApp.m_strDepartmentField, &CD_Filter::FillDepartments,
                     m_strDepartment, m_nDepartment});
}

bool CD_Filter::LoadList(const ListParts& list)
{
    if (!list.combo)
        return false;
    list.combo->clear();
    list.ids.clear();
    // The fill functions add to the same combo and id vector that were just cleared. The saved
    // index is then selected again, and the text is taken from it.
    const bool filled = theApp.m_nDatabaseType == 1 ? LoadUserList(list.combo, list.userField) : (this->*list.fill)();
    if (!filled)
        return false;
    list.text = SelectEntry(list.combo, list.index);
    return true;
}

bool CD_Filter::FillDepartments()
{
    return FillFromQuery(BuildDepartmentQuery(), [this](CADORecordset& rs) {
        const QString id = FieldText(rs, QStringLiteral("DepID"));
        const QString name = FieldText(rs, QStringLiteral("DepName"));
        // Skipping nameless departments keeps m_departmentIds in step with the combo entries.
        if (!name.isEmpty()) {
            m_comboDepartment->addItem(name);
            m_departmentIds.push_back(id);
        }
    });
}

bool CD_Filter::LoadEmployees()
{
    return LoadList(
        {m_comboEmployee, m_employeeIds, theApp.m_strNameField, &CD_Filter::FillEmployees, m_strEmployee, m_nEmployee});
}

bool CD_Filter::FillEmployees()
{
    return FillFromQuery(BuildEmployeeQuery(), [this](CADORecordset& rs) {
        const QString first = FieldText(rs, QStringLiteral("FirstName"));
        const QString last = FieldText(rs, QStringLiteral("LastName"));
        // Each row adds one id and one entry, even when both names are empty.
        m_employeeIds.push_back(FieldText(rs, QStringLiteral("EmplID")));
        m_comboEmployee->addItem(first + QLatin1Char(' ') + last);
    });
}

QString CD_Filter::UserListQuery(const QString& userSql, const QString& field)
{
    const QString upper = userSql.toUpper();
    const qsizetype from = upper.indexOf(QLatin1String("FROM"));
    // Example: "select a, b from t" becomes "SELECT A, B FROM T", from is 12, columns is " A, B ",
    // and the result is "SELECT DISTINCT field FROM T". Every occurrence of the columns text is
    // replaced.
    constexpr qsizetype keyword = 6; // the length of the leading SELECT
    if (from <= keyword)
        return {};
    const QString columns = upper.mid(keyword, from - keyword);
    QString query = upper;
    query.replace(columns, QStringLiteral(" DISTINCT %1 ").arg(field));
    return query;
}

bool CD_Filter::LoadUserList(QComboBox* combo, const QString& field)
{
    const QString query = UserListQuery(theApp.m_strUserSQL, field);
    if (query.isEmpty())
        return false;
    // The field name is also passed as the sort, so the combo lists its values in that order. No
    // ids are recorded in this mode.
    return FillFromQuery(
        query,
        [combo, &field](CADORecordset& rs) {
            const QString value = FieldText(rs, field);
            if (!value.isEmpty())
                combo->addItem(value);
        },
        field);
}

void CD_Filter::UpdateControls()
{
    // The check boxes and the radio group are read first, so the enabling below follows what is on
    // screen.
    UpdateData(true);
    const bool employees = m_bPersonEvents && m_bEmployees;
    EnableDlgItem(ids::IDC_EMPLOYEES, m_bPersonEvents);
    EnableDlgItem(ids::IDC_STRANGERS, m_bPersonEvents);
    for (int id : {ids::IDC_SCOPE_PERSON, ids::IDC_SCOPE_DEPARTMENT, ids::IDC_SCOPE_ALL})
        EnableDlgItem(id, employees);
    EnableDlgItem(ids::IDC_COMBO_EMPLOYEE, employees && m_nScope == 0);
    EnableDlgItem(ids::IDC_COMBO_DEPARTMENT, employees && m_nScope == 1);
}

void CD_Filter::OnOptionClicked()
{
    UpdateControls();
}

void CD_Filter::OnOK()
{
    UpdateData(true);
    // The entry texts are saved for the second database mode's filter, which matches on names
    // rather than ids.
    m_strEmployee = EntryText(m_comboEmployee, m_nEmployee);
    m_strDepartment = EntryText(m_comboDepartment, m_nDepartment);
    CDialog::OnOK();
}

void CD_Filter::OnCancel()
{
    // The members are restored before the base cancel, so the caller sees the choices as they were
    // when the dialog opened.
    RestoreChoices();
    CDialog::OnCancel();
}

void CD_Filter::RememberChoices()
{
    m_opened = {m_bEmployees, m_bStrangers,  m_bNonIdEvents, m_bPersonEvents, m_nDepartment,
                m_nEmployee,  m_bRefreshNow, m_nScope,       m_strEmployee,   m_strDepartment};
}

void CD_Filter::RestoreChoices()
{
    m_bEmployees = m_opened.employees;
    m_bStrangers = m_opened.strangers;
    m_bNonIdEvents = m_opened.nonIdEvents;
    m_bPersonEvents = m_opened.personEvents;
    m_nDepartment = m_opened.department;
    m_nEmployee = m_opened.employee;
    m_bRefreshNow = m_opened.refreshNow;
    m_nScope = m_opened.scope;
    m_strEmployee = m_opened.employeeText;
    m_strDepartment = m_opened.departmentText;
}

} // namespace browser
