/*
 * Checks the user-database mapping dialog against a live PostgreSQL database whose table and
 * column names need quoting. The fixture creates tables with mixed case, blanks and non-ASCII
 * letters. It also creates a same-named table in a second schema and tables whose names differ
 * only in case. It points the application's connection and table at them, records message-box text
 * and answers IDOK, and sets a Serbian Latin default locale. Each test drives the modal dialog
 * through RunModal, picking entries by exact text, then checks the combo contents, the SQL left in
 * theApp.m_strUserSQL and what LoadUserRegistrations reads back through that SQL.
 */
#include "ModalRunner.h"
#include "PgTestDatabase.h"
#include "QtPrinters.h"
#include "WidgetItems.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/core/LoadRegistrations.h"
#include "browser/dialogs/CD_UserDatabase.h"
#include "platform/db/ADODatabase.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

using browser::CD_UserDatabase;
using testsupport::Items;
using testsupport::RunModal;
using namespace platform::framework;

namespace {

// Matches exactly and case-sensitively, because "Zeta" and "zeta" are both offered; on no match
// findText gives -1, which also clears the combo's selection, and the false return lets the caller
// assert.
bool Choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    return index >= 0;
}

// A user database on PostgreSQL whose names keep capitals, blanks and other letters.
class UserDatabasePg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before the script runs when the server is not
        // reachable, with the server's error as the message.
        ASSERT_TRUE(m_pg.isReady()) << m_pg.error().toStdString();
        // Quoted names keep their case, blanks and letters, while the unquoted terminal folds to
        // lower case; the doubled quote stores O'Brien; row two has NULL name and department with
        // event 15; druga gives a second table of the same name; a_b beside aXb catches a name
        // used as a LIKE pattern; Zeta holds columns equal but for case or diacritics.
        ASSERT_TRUE(m_pg.execute(QStringLiteral(
            "create table \"Registracije 2026\" (\"DatumVreme\" timestamp, \"Ime\" text, \"MediaID\" text,"
            " \"Događaj\" integer, terminal text, \"Sektor\" text, \"Slika\" bytea);"
            "insert into \"Registracije 2026\" values"
            " ('2013-12-31 23:59:58', 'Ana O''Brien', '12345678', 1, '99', 'Uprava', null),"
            " ('2014-01-01 08:00:00', null, '22222222', 15, '3', null, null),"
            " ('2014-01-01 09:00:00', 'Mira', '33333333', 1, '4', 'Čuvari', null);"
            "create schema druga; create table druga.\"Registracije 2026\" (\"Drugo\" integer);"
            "create table \"a_b\" (x integer); create table \"aXb\" (y integer);"
            "create table \"Zeta\" (zeta text, \"Zeta\" text, alfa text, \"Beta\" text, \"čas\" text, \"Cev\" text,"
            " dan text, \"đak\" text);"
            "create table zeta (z integer);")))
            << m_pg.error().toStdString();
        g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
        // A no-op reporter keeps database errors from reaching the user during the test; TearDown
        // resets it to empty.
        platform::db::CADODatabase::SetErrorReporter([](const QString&) {});
        // The previous hook is kept so TearDown can put it back; every message is recorded so a
        // test can require that none was shown.
        m_previousHook = SetMessageBoxForTesting([this](const QString& text, unsigned) {
            m_messages << text;
            return IDOK;
        });
        // The date preview format and the alphabetical order of č and đ depend on this default
        // locale.
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        theApp.m_strConnection = m_pg.connectionString();
        theApp.m_nUserDbMode = 0;
        theApp.m_strTable = QStringLiteral("Registracije 2026");
        theApp.m_bNoPhoto = false;
        theApp.m_bImagePath = false;
    }
    void TearDown() override
    {
        // m_previousLocale was default-constructed before SetUp, so it holds the default locale
        // that was in effect then.
        QLocale::setDefault(m_previousLocale);
        SetMessageBoxForTesting(m_previousHook);
        platform::db::CADODatabase::SetErrorReporter({});
        theApp.m_strConnection.clear();
        // Closes the connection the first test opens on theApp.m_db, so no test inherits it.
        theApp.m_db.Close();
    }

    testsupport::PgTestDatabase m_pg;
    QStringList m_messages;
    MessageBoxHook m_previousHook;
    QLocale m_previousLocale;
};

TEST_F(UserDatabasePg, MixedCaseNamesGiveAQueryThatRunsAndTheSecondModeListsItsRows)
{
    CD_UserDatabase dlg;
    const int result = RunModal(dlg, [&] {
        // The same name in two schemas stands twice; either lists the columns of both.
        EXPECT_EQ(dlg.m_cbTable->findText(QStringLiteral("Registracije 2026")) >= 0, true);
        // Twice, once for the public table and once for druga's.
        EXPECT_EQ(Items(dlg.m_cbTable).count(QStringLiteral("Registracije 2026")), 2);
        // Drugo comes from druga's table, so the column list merges both same-named tables, in
        // alphabetical order.
        EXPECT_EQ(Items(dlg.m_cbName),
                  (QStringList{QStringLiteral("DatumVreme"), QStringLiteral("Događaj"), QStringLiteral("Drugo"),
                               QStringLiteral("Ime"), QStringLiteral("MediaID"), QStringLiteral("Sektor"),
                               QStringLiteral("Slika"), QStringLiteral("terminal")}));
        // An underscore of a name is no pattern.
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("a_b")));
        // Treated as a pattern, the underscore would also match aXb and add its column y.
        EXPECT_EQ(Items(dlg.m_cbName), QStringList{QStringLiteral("x")});
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Registracije 2026")));

        ASSERT_TRUE(Choose(dlg.m_cbDateTime, QStringLiteral("DatumVreme")));
        // Choosing the date column previews the first row in the Serbian date format set in SetUp.
        EXPECT_EQ(dlg.m_edDateTime->text(), QStringLiteral("31.12.2013. 23:59:58"));
        ASSERT_TRUE(Choose(dlg.m_cbName, QStringLiteral("Ime")));
        ASSERT_TRUE(Choose(dlg.m_cbMediaID, QStringLiteral("MediaID")));
        ASSERT_TRUE(Choose(dlg.m_cbEvent, QStringLiteral("Događaj")));
        ASSERT_TRUE(Choose(dlg.m_cbTerminal, QStringLiteral("terminal")));
        ASSERT_TRUE(Choose(dlg.m_cbDepartment, QStringLiteral("Sektor")));
        ASSERT_TRUE(Choose(dlg.m_cbPhoto, QStringLiteral("Slika")));
        // The first row's Slika is NULL.
        EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOPHOTO) << "NULL bytes";
        // The name preview shows the first row's value with its quote single again.
        EXPECT_EQ(dlg.m_edName->text(), QStringLiteral("Ana O'Brien"));
        // OK ends the dialog with IDOK and stores the chosen field names and the built query in
        // theApp.
        dlg.DlgItem<QAbstractButton>(IDOK)->click();
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(m_messages.isEmpty());
    // A plain lower-case name stays as it is; the others are quoted as PostgreSQL spells them.
    EXPECT_EQ(theApp.m_strUserSQL, QStringLiteral("SELECT \"DatumVreme\", \"Ime\", \"MediaID\", \"Događaj\", terminal, "
                                                  "\"Sektor\", \"Slika\" FROM \"Registracije 2026\""));

    // The second mode over that mapping.
    ASSERT_TRUE(theApp.m_db.Open(m_pg.connectionString()));
    // The field names the dialog wrote on OK are the mapping LoadUserRegistrations applies to the
    // query's columns.
    browser::UserDbFields fields{theApp.m_strDateTimeField, theApp.m_strNameField,     theApp.m_strMediaIDField,
                                 theApp.m_strEventField,    theApp.m_strTerminalField, theApp.m_strDepartmentField};
    browser::RowStore rows;
    // From midnight on 31 December to 23:59 on 1 January, so all three rows, the latest at 09:00,
    // fall inside.
    const platform::oleauto::COleDateTime from(2013, 12, 31, 0, 0, 0);
    const platform::oleauto::COleDateTime to(2014, 1, 1, 23, 59, 0);
    browser::FilterChoices choices;
    ASSERT_TRUE(browser::LoadUserRegistrations(theApp.m_db, theApp.m_strUserSQL, from, from, to, to, choices, fields,
                                               QStringLiteral("Ručno"), rows));
    ASSERT_EQ(rows.size(), 3u);
    // Stored as 23:59:58, shown to the minute.
    EXPECT_EQ(rows.find(0)->m_strDateTime, QStringLiteral("2013-12-31 23:59"));
    // The first row's terminal is '99' and comes back as the label passed in.
    EXPECT_EQ(rows.find(0)->m_strTerminal, QStringLiteral("Ručno"));
    // The second row has a NULL name and event 15 and comes back with the name T.
    EXPECT_EQ(rows.find(1)->m_strName, QStringLiteral("T"));
    EXPECT_EQ(rows.find(2)->m_strName, QStringLiteral("Mira"));

    // Scope 1 with department Čuvari and non-ID events off leaves only Mira's row; rows is reused,
    // and the count of one shows the second call does not keep the first call's three rows.
    choices.m_nScope = 1;
    choices.m_strDepartment = QStringLiteral("Čuvari");
    choices.m_bNonIdEvents = false;
    ASSERT_TRUE(browser::LoadUserRegistrations(theApp.m_db, theApp.m_strUserSQL, from, from, to, to, choices, fields,
                                               QStringLiteral("Ručno"), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.find(0)->m_strCard, QStringLiteral("33333333"));
}

TEST_F(UserDatabasePg, NamesThatDifferInCaseOnlyStandTogetherInAlphabeticalOrder)
{
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        // The tables of this test among those of the fixture's schema; equal without regard to case,
        // in the order the catalogue gives them.
        const QStringList ours{QStringLiteral("a_b"), QStringLiteral("aXb"), QStringLiteral("Registracije 2026"),
                               QStringLiteral("Zeta"), QStringLiteral("zeta")};
        QStringList tables = Items(dlg.m_cbTable);
        // The schema may hold other tables; only this fixture's are compared, keeping duplicates
        // and their order.
        tables.removeIf([&](const QString& table) { return !ours.contains(table); });
        EXPECT_EQ(tables,
                  (QStringList{QStringLiteral("a_b"), QStringLiteral("aXb"), QStringLiteral("Registracije 2026"),
                               QStringLiteral("Registracije 2026"), QStringLiteral("Zeta"), QStringLiteral("zeta")}));
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Zeta")));
        // Case is ignored and Serbian order puts č after c and đ after d; of the equal pair,
        // lower-case zeta comes first.
        const QStringList alphabetical{QStringLiteral("alfa"), QStringLiteral("Beta"), QStringLiteral("Cev"),
                                       QStringLiteral("čas"),  QStringLiteral("dan"),  QStringLiteral("đak"),
                                       QStringLiteral("zeta"), QStringLiteral("Zeta")};
        EXPECT_EQ(Items(dlg.m_cbDateTime), alphabetical);
        EXPECT_EQ(Items(dlg.m_cbPhoto), alphabetical);
        // With nothing chosen yet, the terminal combo shows the first column of the list.
        EXPECT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbTerminal), QStringLiteral("alfa"));
        ASSERT_TRUE(Choose(dlg.m_cbTerminal, QStringLiteral("Zeta")));
        // Zeta is the table's second column but eighth in the list, so the stored index is its
        // position in the combo list.
        EXPECT_EQ(dlg.m_nTableFieldIndex[CD_UserDatabase::Terminal], 7);
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("zeta")));
        // Choosing the lower-case table refills the column combos with its single column.
        EXPECT_EQ(Items(dlg.m_cbTerminal), QStringList{QStringLiteral("z")});
    });
}

TEST_F(UserDatabasePg, TheSchemaRowsetsComeFromTheOdbcCatalogueToo)
{
    // psqlODBC, when it is installed, on the same database.
    platform::db::CADODatabase probe;
    // Same server and database as the fixture, reached through the PostgreSQL Unicode ODBC driver
    // instead.
    const QString odbc = QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=postgres")
                             .arg(m_pg.port())
                             .arg(m_pg.databaseName());
    // The probe only tells whether the driver loads; it is closed before the dialog opens its own
    // connection.
    if (!probe.Open(odbc))
        GTEST_SKIP() << "no PostgreSQL ODBC driver: " << probe.GetLastError().toStdString();
    probe.Close();
    theApp.m_strConnection = odbc;
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        // The same duplicate-table, non-ASCII-column and underscore checks as the first test,
        // answered by the ODBC catalogue.
        EXPECT_EQ(Items(dlg.m_cbTable).count(QStringLiteral("Registracije 2026")), 2);
        EXPECT_TRUE(Items(dlg.m_cbName).contains(QStringLiteral("Događaj")));
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("a_b")));
        EXPECT_EQ(Items(dlg.m_cbName), QStringList{QStringLiteral("x")});
    });
}

} // namespace
