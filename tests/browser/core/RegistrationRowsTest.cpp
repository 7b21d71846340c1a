/*
 * Integration tests that load one day of registrations into a PostgreSQL test database and check
 * what the registration, photo and list queries return when read through CADODatabase and
 * LoadRegistrations. The database is created and filled once per suite, while each test opens its
 * own connection in SetUp. The helper load() asks for the range 2024-03-05 00:00 to 23:59 and
 * fills a RowStore. The tests cover the native and ODBC connections, every filter combination,
 * failed queries, a connection ended mid-query, and a table locked by another session.
 */
#include "PgTestDatabase.h"
#include "browser/core/LoadRegistrations.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace browser;
using platform::db::CADODatabase;
using platform::db::CADORecordset;

namespace {

// Passed to every LoadRegistrations call; the expected rows show it as the terminal for terminals
// '-10', '99' and 'M1', while 'm1' and '199' keep their own ids.
const QString Manual = QStringLiteral("Ručno");

// One day of registrations that shows every rule; the media ids are 6 + 8 + 2 characters.
const char* const Fixture = R"sql(
insert into Sektor values (1, 'Proizvodnja'), (2, 'Uprava');
insert into Zaposleni values (10, 'Ana', 'Petrović', 1, '\xffd8ff'), (11, 'Marko', 'O''Brien', 2, null);
insert into tblMediaIDHist (IDNo, IDZaposlenog, VaziOd, VaziDo) values
  ('0000001111111100', 10, '2024-01-01', '2024-03-05 12:00'),
  ('0000001111111100', 11, '2024-03-05 12:00', null),
  (' 0000002222222200', 11, '2024-01-01', null),
  ('00000044''4444400', 10, '2024-01-01', null),
  ('0000005555555500', null, '2024-01-01', null);
insert into LogickaAktivnost values (1, 'Ulaz'), (2, 'Izlaz'), (3, 'Alarm');
insert into Terminal values ('1', 'Glavni ulaz'), ('99', 'Ručni unos'), ('-10', 'Korekcija'), ('M1', 'Mobilni'),
  ('m1', 'Mali'), ('199', 'Portirnica');
insert into tblDoors values (1, 'Glavna vrata'), (2, 'Nova vrata'), (3, 'Senzor hodnik');
insert into tblDoorsDet values ('1', 0, '2024-01-01', 1), ('1', 0, '2024-03-05 10:00', 2), ('1', 15, '2024-01-01', 3),
  ('1', 0, '2024-03-06 00:00', 3);
insert into tblReg (TerminalskoVremeRegistracije, IDNo, IDHACT, IDLogickeAktivnosti, IDTerminala) values
  ('2024-03-04 23:59:59', '11111111', 0, 1, '1'),
  ('2024-03-05 00:00:00', '11111111', 0, 1, '1'),
  ('2024-03-05 09:59:59', '11111111', 0, 1, '1'),
  ('2024-03-05 10:00:00', '  22222222 ', 0, 2, '1'),
  ('2024-03-05 11:59:00', '11111111', 1, 1, '-10'),
  ('2024-03-05 12:00:00', '11111111', 0, 1, '99'),
  ('2024-03-05 13:00:00', null, 15, 3, '1'),
  ('2024-03-05 14:00:00', '33333333', 0, 1, 'M1'),
  ('2024-03-05 15:00:00', '55555555', null, null, 'm1'),
  ('2024-03-05 16:00:00', '44''44444', 0, 1, '199'),
  ('2024-03-05 23:59:00', '33333333', 15, 3, '1'),
  ('2024-03-05 23:59:30', '11111111', 0, 1, '1'),
  ('2024-03-06 00:00:00', '11111111', 0, 1, '1');
insert into tblCheckPointImages values ('44''44444', '2024-03-05 16:00:00', '\x0102');
)sql";

// The server and the fixture data are static and shared by all tests, so no test may change the
// fixture tables; each test gets its own m_db connection.
class RegistrationRows : public ::testing::Test
{
protected:
    // The fixture is loaded only when the server started; s_loaded records the outcome, so SetUp
    // can fail each test with the error text instead of the suite crashing.
    static void SetUpTestSuite()
    {
        s_pg = new testsupport::PgTestDatabase;
        if (s_pg->isReady())
            s_loaded = s_pg->execute(QString::fromUtf8(Fixture));
    }
    static void TearDownTestSuite()
    {
        delete s_pg;
        s_pg = nullptr;
    }

    // ASSERT inside SetUp ends the test before its body runs, so every test body can rely on an
    // open m_db.
    void SetUp() override
    {
        ASSERT_TRUE(s_pg->isReady()) << s_pg->error().toStdString();
        ASSERT_TRUE(s_loaded) << s_pg->error().toStdString();
        ASSERT_TRUE(m_db.Open(s_pg->connectionString())) << m_db.GetLastError().toStdString();
    }

    // Only the times of from and to count; the date comes from day, and its 10:30 does not narrow
    // the range, because the default filter still lists the 00:00 row. EXPECT rather than ASSERT
    // lets the rows come back even after a failed load, so the caller's own check reports too.
    RowStore load(const FilterChoices& choices)
    {
        COleDateTime from;
        from.SetTime(0, 0, 0);
        COleDateTime to;
        to.SetTime(23, 59, 0);
        const COleDateTime day(2024, 3, 5, 10, 30, 0);
        RowStore rows;
        EXPECT_TRUE(LoadRegistrations(m_db, BuildRegistrationQuery(day, from, day, to, choices), Manual, rows))
            << m_db.GetLastError().toStdString();
        return rows;
    }

    // Drops the 11 characters of "yyyy-MM-dd " from each row's time, e.g. "2024-03-05 09:59"
    // becomes "09:59"; the seconds are not in the row text, as 09:59:59 is listed as "09:59".
    static QStringList minutes(const RowStore& rows)
    {
        QStringList out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out << rows.at(i).m_strDateTime.mid(11);
        return out;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static testsupport::PgTestDatabase* s_pg;
    static bool s_loaded;
    CADODatabase m_db;
};

// Static members need one definition outside the class.
testsupport::PgTestDatabase* RegistrationRows::s_pg = nullptr;
bool RegistrationRows::s_loaded = false;

TEST_F(RegistrationRows, DefaultFilterListsTheRangeInTimeOrderWithTheRowRules)
{
    // The minute list is asserted first so that the loop below can index expected[] by row without
    // running past its ten entries.
    const RowStore rows = load(FilterChoices());
    // 23:59:00 of the end day is in, 23:59:30 and the neighbouring days are not.
    ASSERT_EQ(minutes(rows),
              QStringList({"00:00", "09:59", "10:00", "11:59", "12:00", "13:00", "14:00", "15:00", "16:00", "23:59"}));
    // One expected value per RowData text, in the order the loop compares them.
    struct Expected
    {
        const char *event, *eventText, *name, *card, *terminal, *terminalText, *door;
    };
    // Worked from the fixture: card 11111111 belongs to Ana until 12:00 on the 5th and to Marko
    // from then on. A row with no card and IDHACT 15 shows "T" and an empty card. A card with no
    // holder shows "--". A row with null IDHACT and activity shows "--" as its event and door.
    // Doors come from tblDoorsDet for terminal '1' by IDHACT and the time the door was valid from.
    const Expected expected[] = {
        {"0", "Ulaz", "Ana Petrović", "11111111", "1", "Glavni ulaz", "Glavna vrata"},
        {"0", "Ulaz", "Ana Petrović", "11111111", "1", "Glavni ulaz", "Glavna vrata"},
        {"0", "Izlaz", "Marko O'Brien", "22222222", "1", "Glavni ulaz", "Nova vrata"}, // door from 10:00 on
        {"1", "Ulaz", "Ana Petrović", "11111111", "Ručno", "Korekcija", ""},           // before VaziDo
        {"0", "Ulaz", "Marko O'Brien", "11111111", "Ručno", "Ručni unos", ""},         // from VaziOd on
        {"15", "Alarm", "T", "", "1", "Glavni ulaz", "Senzor hodnik"},
        {"0", "Ulaz", "--", "33333333", "Ručno", "Mobilni", ""},
        {"--", "", "--", "55555555", "m1", "Mali", "--"},
        {"0", "Ulaz", "Ana Petrović", "44'44444", "199", "Portirnica", ""},
        {"15", "Alarm", "T", "33333333", "1", "Glavni ulaz", "Senzor hodnik"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Labels any failure with the row's time.
        SCOPED_TRACE(rows.at(i).m_strDateTime.toStdString());
        const RowData& r = rows.at(i);
        const Expected& e = expected[i];
        EXPECT_EQ(r.m_strDateTime.left(11), QStringLiteral("2024-03-05 "));
        EXPECT_EQ(r.m_strEvent, QString::fromUtf8(e.event));
        EXPECT_EQ(r.m_strEventText, QString::fromUtf8(e.eventText));
        EXPECT_EQ(r.m_strName, QString::fromUtf8(e.name));
        EXPECT_EQ(r.m_strCard, QString::fromUtf8(e.card));
        EXPECT_EQ(r.m_strTerminal, QString::fromUtf8(e.terminal));
        EXPECT_EQ(r.m_strTerminalText, QString::fromUtf8(e.terminalText));
        EXPECT_EQ(r.m_strDoor, QString::fromUtf8(e.door));
    }
}

// Reads the same query once natively and once through the PostgreSQL Unicode ODBC driver; every
// text of every row must match.
TEST_F(RegistrationRows, ThroughOdbcTheRowsAreTheSame)
{
    const RowStore direct = load(FilterChoices());
    // m_db is opened again, this time through ODBC, on the same port and database as the test
    // server.
    ASSERT_TRUE(
        m_db.Open(QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=postgres")
                      .arg(s_pg->port())
                      .arg(s_pg->databaseName())))
        << m_db.GetLastError().toStdString();
    const RowStore odbc = load(FilterChoices());
    ASSERT_EQ(odbc.size(), direct.size());
    for (std::size_t i = 0; i < direct.size(); ++i) {
        const RowData a = direct.at(i);
        const RowData b = odbc.at(i);
        const QStringList left = {a.m_strDateTime, a.m_strEvent,    a.m_strEventText,    a.m_strName,
                                  a.m_strCard,     a.m_strTerminal, a.m_strTerminalText, a.m_strDoor};
        const QStringList right = {b.m_strDateTime, b.m_strEvent,    b.m_strEventText,    b.m_strName,
                                   b.m_strCard,     b.m_strTerminal, b.m_strTerminalText, b.m_strDoor};
        EXPECT_EQ(right, left) << i;
    }
}

// Scope 0 picks the employee given by employeeId, 1 the department given by departmentId, and 2
// all employees. "Strangers" are cards with no holder (14:00, 15:00). Sensor events are the IDHACT
// 15 rows (13:00, 23:59), kept by every case except those with nonId off.
TEST_F(RegistrationRows, EveryFilterCombinationListsItsRows)
{
    struct Case
    {
        const char* name;
        bool person, employees, strangers, nonId;
        int scope;
        std::optional<QString> employee, department;
        QStringList minutes;
    };
    const std::optional<QString> none;
    // In the last two cases, scope 0 or 1 is chosen with no id, so no employee rows remain and
    // only sensor and stranger rows are listed.
    const Case cases[] = {
        {"persons off", false, true, true, true, 2, none, none, {"13:00", "23:59"}},
        {"strangers only", true, false, true, true, 2, none, none, {"13:00", "14:00", "15:00", "23:59"}},
        {"employee Ana, no strangers",
         true,
         true,
         false,
         true,
         0,
         QStringLiteral("10"),
         none,
         {"00:00", "09:59", "11:59", "13:00", "16:00", "23:59"}},
        {"department 2, no strangers",
         true,
         true,
         false,
         true,
         1,
         none,
         QStringLiteral("2"),
         {"10:00", "12:00", "13:00", "23:59"}},
        {"all employees, no strangers",
         true,
         true,
         false,
         true,
         2,
         none,
         none,
         {"00:00", "09:59", "10:00", "11:59", "12:00", "13:00", "16:00", "23:59"}},
        {"no employees, no strangers", true, false, false, true, 0, none, none, {"13:00", "23:59"}},
        {"employee Marko and strangers",
         true,
         true,
         true,
         true,
         0,
         QStringLiteral("11"),
         none,
         {"10:00", "12:00", "13:00", "14:00", "15:00", "23:59"}},
        {"department 1 and strangers",
         true,
         true,
         true,
         true,
         1,
         none,
         QStringLiteral("1"),
         {"00:00", "09:59", "11:59", "13:00", "14:00", "15:00", "16:00", "23:59"}},
        {"no sensor events",
         true,
         true,
         true,
         false,
         2,
         none,
         none,
         {"00:00", "09:59", "10:00", "11:59", "12:00", "14:00", "15:00", "16:00"}},
        {"persons and sensor events off", false, true, true, false, 2, none, none, {}},
        {"employee outside the list", true, true, false, true, 0, none, none, {"13:00", "23:59"}},
        {"department outside the list, strangers",
         true,
         true,
         true,
         true,
         1,
         none,
         none,
         {"13:00", "14:00", "15:00", "23:59"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh FilterChoices per case, so no choice leaks from the previous case.
        FilterChoices f;
        f.m_bPersonEvents = c.person;
        f.m_bEmployees = c.employees;
        f.m_bStrangers = c.strangers;
        f.m_bNonIdEvents = c.nonId;
        f.m_nScope = c.scope;
        f.employeeId = c.employee;
        f.departmentId = c.department;
        EXPECT_EQ(minutes(load(f)), c.minutes);
    }
}

// Card "44'44444" holds a quote, and the query must still match it; the stored picture is the two
// bytes from the fixture.
TEST_F(RegistrationRows, PhotoQueriesFindQuotedCardsAtTheMinute)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(BuildCheckpointPhotoQuery(QStringLiteral("44'44444"), QStringLiteral("2024-03-05 16:00"))));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("Picture")), 2);

    struct Case
    {
        const char *card, *time, *name;
    };
    // The 11111111 cases find the holder on each side of the 12:00 hand-over. 22222222 finds Marko
    // although his IDNo in the fixture starts with a space. 33333333 has no holder, and 2023-12-31
    // is before every VaziOd, so both must return no rows.
    const Case cases[] = {
        {"44'44444", "2024-03-05 16:00", "Ana"},   {"11111111", "2024-03-05 11:59", "Ana"},
        {"11111111", "2024-03-05 12:00", "Marko"}, {"22222222", "2024-03-05 10:00", "Marko"},
        {"33333333", "2024-03-05 14:00", nullptr}, {"11111111", "2023-12-31 23:59", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.card << " " << c.time);
        // The same recordset is reopened for each case.
        ASSERT_TRUE(rs.Open(BuildEmployeePhotoQuery(QString::fromUtf8(c.card), QString::fromUtf8(c.time))))
            << m_db.GetLastError().toStdString();
        ASSERT_EQ(rs.GetRecordCount(), c.name ? 1 : 0);
        if (!c.name)
            continue;
        rs.MoveFirst();
        QString first;
        rs.GetFieldValue(QStringLiteral("FirstName"), first);
        EXPECT_EQ(first, QString::fromUtf8(c.name));
    }
}

// Two departments and two employees are in the fixture; the first employee read back is O'Brien,
// with the doubled quote of the fixture read as one.
TEST_F(RegistrationRows, ListQueriesRun)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(BuildDepartmentQuery()));
    EXPECT_EQ(rs.GetRecordCount(), 2);
    ASSERT_TRUE(rs.Open(BuildEmployeeQuery()));
    ASSERT_EQ(rs.GetRecordCount(), 2);
    rs.MoveFirst();
    QString last;
    rs.GetFieldValue(QStringLiteral("LastName"), last);
    EXPECT_EQ(last, QStringLiteral("O'Brien"));
}

// A failing load must leave the store empty, whether the SQL is bad or the connection is closed,
// even though the store held rows before.
TEST_F(RegistrationRows, FailedQueryEmptiesTheStore)
{
    RowStore rows = load(FilterChoices());
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(LoadRegistrations(m_db, QStringLiteral("select * from NoSuchTable"), Manual, rows));
    EXPECT_TRUE(rows.empty());

    m_db.Close();
    rows = RowStore();
    rows.append(RowData());
    EXPECT_FALSE(LoadRegistrations(m_db, BuildEmployeeQuery(), Manual, rows));
    EXPECT_TRUE(rows.empty());
}

// Covers two ways the connection is lost: ended during a query, and ended between two loads.
TEST_F(RegistrationRows, AConnectionLostDuringOrBeforeTheRefreshIsOpenedAgainAndTheRowsListedOnce)
{
    QStringList reported;
    // The reporter captures reported by reference, so it is cleared at the end before the list
    // goes out of scope.
    CADODatabase::SetErrorReporter([&reported](const QString& text) { reported << text; });
    RowStore rows = load(FilterChoices());
    const std::size_t count = rows.size();
    ASSERT_GT(count, 0u);
    // The server stalls on the third row; the session is ended meanwhile from another connection, once
    // the server is seen in the stall. The rows of the first run are dropped and the query runs once more.
    const QString slow =
        QStringLiteral("select g as CardNo, case when g = 3 then pg_sleep(2)::text else 'x' end as TermNo "
                       "from generate_series(1, 5) g");
    // Waits up to 10 seconds for the server to show the PgSleep wait, then ends the backends, so
    // the session is ended during the sleep and not before it.
    std::thread killer([] {
        EXPECT_TRUE(s_pg->waitForWaitEvent(QStringLiteral("PgSleep"), 10000));
        s_pg->terminateBackends();
    });
    QElapsedTimer timer;
    timer.start();
    const bool loaded = LoadRegistrations(m_db, slow, Manual, rows);
    // The thread is joined before the results are checked, so its own EXPECT finishes first.
    killer.join();
    EXPECT_TRUE(loaded);
    // Exactly five rows means the rows of the broken first run were dropped before the query ran
    // again.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.at(0).m_strCard, QStringLiteral("1"));
    EXPECT_EQ(rows.at(4).m_strCard, QStringLiteral("5"));
    // Bound from the 10 second wait plus the 2 second sleep, with margin.
    EXPECT_LT(timer.elapsed(), 15000);
    ASSERT_FALSE(reported.isEmpty());
    // The reported error is one line with a fixed prefix.
    EXPECT_TRUE(reported.first().startsWith(QLatin1String("Database error: "))) << reported.first().toStdString();
    EXPECT_FALSE(reported.first().contains(QLatin1Char('\n')));

    // Ended between two refreshes: the next one lists the rows.
    ASSERT_GE(s_pg->terminateBackends(), 1);
    reported.clear();
    EXPECT_EQ(load(FilterChoices()).size(), count);
    // The load after the backends were ended is expected to produce exactly three reports, and
    // still the same row count.
    EXPECT_EQ(reported.size(), 3) << reported.join(QLatin1Char('\n')).toStdString();
    CADODatabase::SetErrorReporter({});
}

// Runs on the native and ODBC connections: a lock held in another session's open transaction must
// make the load fail within the command timeout, not hang.
TEST_F(RegistrationRows, ATableLockedByAnotherSessionEndsTheRefreshAtTheCommandTimeout)
{
    const QString odbc = QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=postgres")
                             .arg(s_pg->port())
                             .arg(s_pg->databaseName());
    const COleDateTime day(2024, 3, 5, 0, 0, 0);
    const QString query = BuildRegistrationQuery(day, day, day, COleDateTime(2024, 3, 5, 23, 59, 0), FilterChoices());
    for (const QString& connection : {s_pg->connectionString(), odbc}) {
        SCOPED_TRACE(connection.toStdString());
        CADODatabase db;
        // The default timeouts, checked before they are changed below.
        EXPECT_EQ(db.GetCommandTimeout(), 30);
        EXPECT_EQ(db.GetConnectionTimeout(), 15);
        ASSERT_TRUE(db.Open(connection)) << db.GetLastError().toStdString();
        RowStore rows;
        ASSERT_TRUE(LoadRegistrations(db, query, Manual, rows));
        const std::size_t count = rows.size();
        ASSERT_GT(count, 0u);

        CADODatabase holder;
        ASSERT_TRUE(holder.Open(s_pg->connectionString()));
        // The transaction keeps the access exclusive lock until RollbackTrans, so every read of
        // tblReg blocks until then.
        holder.BeginTrans();
        ASSERT_TRUE(holder.Execute(QStringLiteral("lock table tblReg in access exclusive mode")));

        // A 1 second command timeout; the 10 second bound below allows for the driver's own delay.
        db.SetCommandTimeout(1);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(LoadRegistrations(db, query, Manual, rows));
        EXPECT_TRUE(rows.empty());
        EXPECT_LT(timer.elapsed(), 10000);
        // Releases the lock, so the next load on the same db must succeed with the earlier row
        // count.
        holder.RollbackTrans();

        // The connection is still the same and still usable.
        EXPECT_TRUE(LoadRegistrations(db, query, Manual, rows));
        EXPECT_EQ(rows.size(), count);
    }
}

} // namespace
