/*
 * Loads the filter dialog's employee and department lists from a live PostgreSQL test database and
 * checks what each combo shows. It also checks that the id list kept beside each combo stays index
 * for index with it, and how chosen positions survive a reload, a missing table and a cancel. The
 * fixture fills the two tables with blank, null, quoted and accented names. It then opens the
 * application connection, which the dialog reads at each opening.
 */
#include "ModalRunner.h"
#include "PgTestDatabase.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/dialogs/CD_Filter.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMap>

#include <gtest/gtest.h>

using browser::CD_Filter;
using testsupport::RunModal;
using namespace platform::framework;

namespace {

QStringList Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

class FilterLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pg.isReady()) << m_pg.error().toStdString();
        // Departments 2 and 3 have an empty and a null name, and employees 11 and 13 have empty
        // and null names. The quoted names check that an apostrophe reaches the screen whole.
        ASSERT_TRUE(m_pg.execute(QStringLiteral(
            "insert into Sektor values (1, 'Uprava'), (2, ''), (3, null), (4, 'Čuvari'), (5, 'O''Neil tim');"
            "insert into Zaposleni (IDZaposlenog, Ime, Prezime, IDSektora) values "
            "(10, 'Ana', 'Zec', 1), (11, '', '', 1), (12, 'Šime', 'O''Brien', 4), (13, null, null, 5),"
            "(14, 'Đorđe', 'Ćirić', 4)")))
            << m_pg.error().toStdString();
        // The dialog reads its lists through the application's shared connection, so the
        // connection is opened here and closed in TearDown.
        ASSERT_TRUE(theApp.m_db.Open(m_pg.connectionString())) << theApp.m_db.GetLastError().toStdString();
    }
    void TearDown() override { theApp.m_db.Close(); }

    // Opens the dialog, lets body look at it and choose, and confirms with OK.
    void OpenAndConfirm(CD_Filter& dlg, const std::function<void()>& body = {})
    {
        const int result = RunModal(dlg, [&] {
            if (body)
                body();
            // OK is clicked after the body runs, so every choice the body made is read into the
            // members.
            dlg.DlgItem<QAbstractButton>(IDOK)->click();
        });
        EXPECT_EQ(result, IDOK);
    }

    testsupport::PgTestDatabase m_pg;
};

TEST_F(FilterLists, DepartmentsWithoutANameAreLeftOutAndIdsStayParallel)
{
    CD_Filter dlg;
    QStringList shown;
    OpenAndConfirm(dlg, [&] { shown = Entries(dlg.m_comboDepartment); });

    const QMap<QString, QString> idOf{
        {QStringLiteral("Uprava"), "1"}, {QStringLiteral("Čuvari"), "4"}, {QStringLiteral("O'Neil tim"), "5"}};
    // Of the five departments, only the three with a name are listed.
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    ASSERT_EQ(dlg.m_departmentIds.size(), 3u);
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown.at(i).toStdString());
        ASSERT_TRUE(idOf.contains(shown.at(i)));
        // Entries are matched by name, not by position, since the test does not fix the list
        // order.
        EXPECT_EQ(dlg.m_departmentIds[static_cast<size_t>(i)], idOf.value(shown.at(i)));
    }

    // The department chosen on screen is the one whose id the refresh gets.
    const int upravaRow = static_cast<int>(shown.indexOf(QStringLiteral("Uprava")));
    OpenAndConfirm(dlg, [&] {
        dlg.DlgItem<QAbstractButton>(ids::IDC_SCOPE_DEPARTMENT)->click();
        dlg.m_comboDepartment->setCurrentIndex(upravaRow);
    });
    EXPECT_EQ(dlg.m_nScope, 1);
    EXPECT_EQ(dlg.m_nDepartment, upravaRow);
    EXPECT_EQ(dlg.m_strDepartment, QStringLiteral("Uprava"));
    // The position chosen on screen picks the id from the parallel list: the Uprava row gives id
    // 1.
    EXPECT_EQ(dlg.SelectedDepartmentId(), QStringLiteral("1"));
}

TEST_F(FilterLists, EveryEmployeeGetsAnEntryWithQuotesAndDiacriticsIntact)
{
    CD_Filter dlg;
    QStringList shown;
    OpenAndConfirm(dlg, [&] { shown = Entries(dlg.m_comboEmployee); });

    QStringList sorted = shown;
    sorted.sort();
    // Employees with empty and null names both show as a single space, the blank that joins first
    // and last name.
    QStringList expected{QStringLiteral("Ana Zec"), QStringLiteral("Šime O'Brien"), QStringLiteral(" "),
                         QStringLiteral(" "), QStringLiteral("Đorđe Ćirić")};
    expected.sort();
    EXPECT_EQ(sorted, expected) << shown.join(u'|').toStdString();

    const QMap<QString, QString> idOf{{QStringLiteral("Ana Zec"), "10"},
                                      {QStringLiteral("Šime O'Brien"), "12"},
                                      {QStringLiteral("Đorđe Ćirić"), "14"}};
    ASSERT_EQ(dlg.m_employeeIds.size(), static_cast<size_t>(shown.size()));
    for (int i = 0; i < shown.size(); ++i) {
        const QString id = dlg.m_employeeIds[static_cast<size_t>(i)];
        if (shown.at(i) == QStringLiteral(" "))
            EXPECT_TRUE(id == QStringLiteral("11") || id == QStringLiteral("13")) << id.toStdString();
        else
            EXPECT_EQ(id, idOf.value(shown.at(i))) << shown.at(i).toStdString();
    }
    // The first entry was chosen at construction (position 0), and its text taken.
    EXPECT_EQ(dlg.m_nEmployee, 0);
    EXPECT_EQ(dlg.m_strEmployee, shown.value(0));
}

TEST_F(FilterLists, APositionTheReloadedListNoLongerHasChoosesNothing)
{
    CD_Filter dlg;
    OpenAndConfirm(dlg, [&] {
        dlg.DlgItem<QAbstractButton>(ids::IDC_SCOPE_PERSON)->click();
        dlg.m_comboEmployee->setCurrentIndex(4);
        dlg.m_comboDepartment->setCurrentIndex(2);
    });
    ASSERT_EQ(dlg.m_nEmployee, 4);
    ASSERT_EQ(dlg.m_nDepartment, 2);
    ASSERT_FALSE(dlg.SelectedEmployeeId().isEmpty());

    // Afterwards only employees 10 to 12 and department 1 remain, so the saved positions 4 and 2
    // are past the end of the reloaded lists. The employees' department references are cleared
    // before the departments are deleted.
    ASSERT_TRUE(m_pg.execute(
        QStringLiteral("delete from Zaposleni where IDZaposlenog in (13, 14);"
                       "update Zaposleni set IDSektora = null; delete from Sektor where IDSektora in (4, 5)")));
    int shownEmployee = 0;
    QString shownText = QStringLiteral("x");
    OpenAndConfirm(dlg, [&] {
        shownEmployee = dlg.m_comboEmployee->currentIndex();
        shownText = dlg.m_comboEmployee->currentText();
    });
    // A position past the end chooses nothing rather than the last entry: index -1, empty text and
    // no id.
    EXPECT_EQ(shownEmployee, -1);
    EXPECT_EQ(shownText, QString());
    EXPECT_EQ(dlg.m_nEmployee, -1);
    EXPECT_EQ(dlg.m_strEmployee, QString());
    EXPECT_EQ(dlg.SelectedEmployeeId(), QString());
    EXPECT_EQ(dlg.m_nDepartment, -1);
    EXPECT_EQ(dlg.m_strDepartment, QString());
    EXPECT_EQ(dlg.SelectedDepartmentId(), QString());
    // The list itself still reloads, with the three employees that remain.
    EXPECT_EQ(dlg.m_employeeIds.size(), 3u);
}

TEST_F(FilterLists, AMissingTableEmptiesBothListsAndTheDialogStillCloses)
{
    struct Case
    {
        const char* name;
        const char* sql;
    };
    // The cases run in order. The second one first renames the department table back, so each case
    // lacks exactly one table.
    const Case cases[] = {
        {"no Sektor", "alter table Sektor rename to SektorGone"},
        {"no Zaposleni", "alter table SektorGone rename to Sektor; alter table Zaposleni rename to ZaposleniGone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_pg.execute(QString::fromUtf8(c.sql))) << m_pg.error().toStdString();
        CD_Filter dlg;
        int employees = -1;
        int departments = -1;
        OpenAndConfirm(dlg, [&] {
            employees = dlg.m_comboEmployee->count();
            departments = dlg.m_comboDepartment->count();
        });
        // A missing table of either kind leaves both lists empty, and the dialog still closes with
        // OK.
        EXPECT_EQ(employees, 0);
        EXPECT_EQ(departments, 0);
        EXPECT_EQ(dlg.m_nEmployee, -1);
        EXPECT_EQ(dlg.SelectedDepartmentId(), QString());
    }
}

TEST_F(FilterLists, CancelPutsBackTheEntriesChosenBefore)
{
    CD_Filter dlg;
    OpenAndConfirm(dlg, [&] {
        dlg.DlgItem<QAbstractButton>(ids::IDC_SCOPE_PERSON)->click();
        dlg.m_comboEmployee->setCurrentIndex(2);
    });
    const QString id = dlg.SelectedEmployeeId();
    const QString text = dlg.m_strEmployee;
    RunModal(dlg, [&] {
        dlg.m_comboEmployee->setCurrentIndex(0);
        dlg.DlgItem<QAbstractButton>(ids::IDC_SCOPE_ALL)->click();
        dlg.DlgItem<QAbstractButton>(IDCANCEL)->click();
    });
    // Scope 0 and position 2 are the choices accepted before; every change made in the cancelled
    // showing is undone.
    EXPECT_EQ(dlg.m_nScope, 0);
    EXPECT_EQ(dlg.m_nEmployee, 2);
    EXPECT_EQ(dlg.SelectedEmployeeId(), id);
    EXPECT_EQ(dlg.m_strEmployee, text);
}

TEST_F(FilterLists, TheListsReloadAtEveryOpening)
{
    CD_Filter dlg;
    OpenAndConfirm(dlg);
    EXPECT_EQ(dlg.m_departmentIds.size(), 3u);
    ASSERT_TRUE(m_pg.execute(QStringLiteral("insert into Sektor values (6, 'Magacin')")));
    int count = 0;
    OpenAndConfirm(dlg, [&] { count = dlg.m_comboDepartment->count(); });
    // Four departments now have names, so the combo and the id list both grow to four.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(dlg.m_departmentIds.size(), 4u);
}

} // namespace
