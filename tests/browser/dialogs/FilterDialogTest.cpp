/*
 * Drives the filter dialog without a database: its initial choices, which controls each click
 * enables, how OK and Cancel treat the members, and the query that lists distinct user values.
 * Each test shows the dialog modally through RunModal, which runs a body while the dialog is
 * shown. The body reads the controls and closes with OK or Cancel. Enabling is compared as one
 * Enabled record per state, so a failing case prints every flag.
 */
#include "ModalRunner.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/dialogs/CD_Filter.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

using browser::CD_Filter;
using testsupport::RunModal;
using namespace platform::framework;

namespace {

// Holds one flag per control group whose enabled state the dialog manages; the three scope radio
// buttons count as one group.
struct Enabled
{
    bool employees, strangers, radios, employeeList, departmentList, nonId, refreshNow;
    bool operator==(const Enabled&) const = default;
};

// Lets gtest print both records when an expectation on Enabled fails.
std::ostream& operator<<(std::ostream& os, const Enabled& e)
{
    return os << "employees=" << e.employees << " strangers=" << e.strangers << " radios=" << e.radios
              << " employeeList=" << e.employeeList << " departmentList=" << e.departmentList << " nonId=" << e.nonId
              << " refreshNow=" << e.refreshNow;
}

Enabled EnabledOf(const CD_Filter& dlg)
{
    // A control the dialog lacks counts as disabled.
    auto on = [&](int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->isEnabled(); };
    const bool radios = on(ids::IDC_SCOPE_PERSON) && on(ids::IDC_SCOPE_DEPARTMENT) && on(ids::IDC_SCOPE_ALL);
    const bool anyRadio = on(ids::IDC_SCOPE_PERSON) || on(ids::IDC_SCOPE_DEPARTMENT) || on(ids::IDC_SCOPE_ALL);
    // A mismatch here means the radios were split, which the single radios flag could not show.
    EXPECT_EQ(radios, anyRadio) << "the three radio buttons are enabled together";
    return {on(ids::IDC_EMPLOYEES),      on(ids::IDC_STRANGERS),        radios,
            on(ids::IDC_COMBO_EMPLOYEE), on(ids::IDC_COMBO_DEPARTMENT), on(ids::IDC_NONID_EVENTS),
            on(ids::IDC_REFRESH_NOW)};
}

// Fails the test, naming the id, if the control is not a button. The ASSERT only returns from
// Click, so the caller keeps running.
void Click(CD_Filter& dlg, int id)
{
    auto* button = dlg.DlgItem<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

class FilterDialog : public ::testing::Test
{
protected:
    // Closing the application database makes each dialog load its employee and department lists
    // from nothing.
    void SetUp() override { theApp.m_db.Close(); }
};

TEST_F(FilterDialog, NewDialogHasEveryOptionSetAndAllEmployees)
{
    CD_Filter dlg;
    EXPECT_TRUE(dlg.m_bPersonEvents && dlg.m_bEmployees && dlg.m_bStrangers && dlg.m_bNonIdEvents && dlg.m_bRefreshNow);
    // Scope 2 is the all-employees radio, which matches the checked IDC_SCOPE_ALL below; with it
    // neither list is enabled.
    EXPECT_EQ(dlg.m_nScope, 2);
    EXPECT_EQ(dlg.m_nEmployee, 0);
    EXPECT_EQ(dlg.m_nDepartment, 0);
    EXPECT_TRUE(dlg.m_employeeIds.empty() && dlg.m_departmentIds.empty());

    Enabled shown{};
    bool allChecked = false;
    const int result = RunModal(dlg, [&] {
        shown = EnabledOf(dlg);
        allChecked = true;
        for (int id : {ids::IDC_PERSON_EVENTS, ids::IDC_EMPLOYEES, ids::IDC_STRANGERS, ids::IDC_NONID_EVENTS,
                       ids::IDC_REFRESH_NOW, ids::IDC_SCOPE_ALL})
            allChecked = allChecked && dlg.DlgItem<QAbstractButton>(id)->isChecked();
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(allChecked);
    EXPECT_EQ(shown, (Enabled{true, true, true, false, false, true, true}));
}

// Each row starts from a new dialog and clicks the controls in order.
TEST_F(FilterDialog, EnablingFollowsEachClick)
{
    struct Case
    {
        const char* name;
        std::vector<int> clicks;
        Enabled expected;
    };
    // Clearing person events disables everything about people but leaves non-id events and refresh
    // enabled. Clearing employees disables the scope radios and both lists, while strangers stays
    // on. Each scope radio enables only its own list.
    const Case cases[] = {
        {"person events cleared", {ids::IDC_PERSON_EVENTS}, {false, false, false, false, false, true, true}},
        {"employees cleared", {ids::IDC_EMPLOYEES}, {true, true, false, false, false, true, true}},
        {"one employee", {ids::IDC_SCOPE_PERSON}, {true, true, true, true, false, true, true}},
        {"one department", {ids::IDC_SCOPE_DEPARTMENT}, {true, true, true, false, true, true, true}},
        {"department, then all",
         {ids::IDC_SCOPE_DEPARTMENT, ids::IDC_SCOPE_ALL},
         {true, true, true, false, false, true, true}},
        {"employee, then employees cleared",
         {ids::IDC_SCOPE_PERSON, ids::IDC_EMPLOYEES},
         {true, true, false, false, false, true, true}},
        {"employee, person events off and on",
         {ids::IDC_SCOPE_PERSON, ids::IDC_PERSON_EVENTS, ids::IDC_PERSON_EVENTS},
         {true, true, true, true, false, true, true}},
        {"employees cleared, person events off",
         {ids::IDC_EMPLOYEES, ids::IDC_PERSON_EVENTS},
         {false, false, false, false, false, true, true}},
        {"non-id and refresh cleared stay enabled",
         {ids::IDC_NONID_EVENTS, ids::IDC_REFRESH_NOW, ids::IDC_PERSON_EVENTS},
         {false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CD_Filter dlg;
        Enabled after{};
        RunModal(dlg, [&] {
            for (int id : c.clicks)
                Click(dlg, id);
            after = EnabledOf(dlg);
            Click(dlg, IDOK);
        });
        EXPECT_EQ(after, c.expected);
    }
}

TEST_F(FilterDialog, OkKeepsTheChoicesAndCancelPutsBackThoseOfTheOpening)
{
    CD_Filter dlg;
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                           Click(dlg, ids::IDC_SCOPE_DEPARTMENT);
                           Click(dlg, ids::IDC_STRANGERS);
                           Click(dlg, ids::IDC_REFRESH_NOW);
                           Click(dlg, IDOK);
                       }),
              IDOK);
    // Scope 1 is the department radio clicked above, and the two cleared boxes are stored as
    // false.
    EXPECT_EQ(dlg.m_nScope, 1);
    EXPECT_FALSE(dlg.m_bStrangers);
    EXPECT_FALSE(dlg.m_bRefreshNow);
    EXPECT_TRUE(dlg.m_bEmployees);

    // Every click reads the controls into the members; Cancel must undo all of them.
    const int employee = dlg.m_nEmployee;
    const int department = dlg.m_nDepartment;
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                           EXPECT_TRUE(dlg.DlgItem<QAbstractButton>(ids::IDC_SCOPE_DEPARTMENT)->isChecked());
                           Click(dlg, ids::IDC_SCOPE_PERSON);
                           Click(dlg, ids::IDC_EMPLOYEES);
                           Click(dlg, ids::IDC_NONID_EVENTS);
                           Click(dlg, ids::IDC_PERSON_EVENTS);
                           // A click reaches the member at once, before OK or Cancel.
                           EXPECT_FALSE(dlg.m_bPersonEvents);
                           Click(dlg, IDCANCEL);
                       }),
              IDCANCEL);
    // Every member is back at its value after the first OK, including those the clicks changed.
    EXPECT_EQ(dlg.m_nScope, 1);
    EXPECT_TRUE(dlg.m_bPersonEvents);
    EXPECT_TRUE(dlg.m_bEmployees);
    EXPECT_TRUE(dlg.m_bNonIdEvents);
    EXPECT_FALSE(dlg.m_bStrangers);
    EXPECT_FALSE(dlg.m_bRefreshNow);
    EXPECT_EQ(dlg.m_nEmployee, employee);
    EXPECT_EQ(dlg.m_nDepartment, department);

    // Escape is a cancel too.
    RunModal(dlg, [&] {
        Click(dlg, ids::IDC_SCOPE_ALL);
        // reject is the path Escape takes.
        dlg.reject();
    });
    EXPECT_EQ(dlg.m_nScope, 1);
}

TEST_F(FilterDialog, WithoutADatabaseTheListsStayEmptyAndTheDialogStillWorks)
{
    CD_Filter dlg;
    dlg.m_nEmployee = 3;
    dlg.m_strEmployee = QStringLiteral("stale");
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.m_comboEmployee->count(), 0);
        EXPECT_EQ(dlg.m_comboDepartment->count(), 0);
        Click(dlg, ids::IDC_SCOPE_PERSON);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // With no entries, the person scope chooses no position (-1), and OK clears the stale text and
    // id.
    EXPECT_EQ(dlg.m_nEmployee, -1);
    EXPECT_EQ(dlg.m_strEmployee, QString());
    EXPECT_EQ(dlg.SelectedEmployeeId(), QString());
}

TEST(FilterUserListQuery, ReplacesTheColumnListWithTheDistinctField)
{
    struct Case
    {
        const char* sql;
        const char* field;
        const char* expected;
    };
    // The column list between SELECT and FROM becomes DISTINCT plus the field. The rest of the
    // text comes back in upper case, while the field keeps its own case. Without FROM, or with
    // nothing before it, the result is empty.
    const Case cases[] = {
        {"select a, b from T where x = 1", "DeptName", "SELECT DISTINCT DeptName FROM T WHERE X = 1"},
        {"SELECT * FROM Regs", "Ime", "SELECT DISTINCT Ime FROM REGS"},
        // The list appears again in a sub-query: every occurrence is replaced.
        {"select  a  from T where a in (select  a  from U)", "f",
         "SELECT DISTINCT f FROM T WHERE A IN (SELECT DISTINCT f FROM U)"},
        {"select a b c", "f", ""}, // no FROM
        {"from T", "f", ""},       // nothing before FROM
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(CD_Filter::UserListQuery(QString::fromUtf8(c.sql), QString::fromUtf8(c.field)),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
