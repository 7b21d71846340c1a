/*
 * Runs CADODatabase and CADORecordset against a live PostgreSQL test database, through QPSQL and
 * through ODBC. The tests cover typed reads, bytea chunks, prepared queries, reconnection after
 * lost sessions, time limits, and how connection-string pairs and passwords reach the driver and
 * the log. One PgTestDatabase is shared by the suite, while SetUp opens a fresh m_db for each
 * test. TcpProxy sits between a connection and the server so that tests can cut, freeze, stall,
 * slow or kill the link. Reports collects the lines the layer reports during one scope, and the
 * tests count and match them.
 */
#include "PgTestDatabase.h"
#include "TcpProxy.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"
#include "platform/db/ConnectionThread.h"
#include "platform/db/Cursor.h"

#include <QElapsedTimer>

#include <thread>

#include <gtest/gtest.h>

using platform::db::CADODatabase;
using platform::db::CADORecordset;
using platform::db::ComError;
using platform::oleauto::COleDateTime;

namespace {

class PgRecordset : public ::testing::Test
{
protected:
    // The database is built once per suite; SetUp asserts that it is ready, so a server that could
    // not start fails each test with its error.
    static void SetUpTestSuite() { s_pg = new testsupport::PgTestDatabase; }
    static void TearDownTestSuite()
    {
        delete s_pg;
        s_pg = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_pg->isReady()) << s_pg->error().toStdString();
        ASSERT_TRUE(m_db.Open(s_pg->connectionString())) << m_db.GetLastError().toStdString();
    }

    void TearDown() override
    {
        // A connection set aside ends on its thread once its driver call returns: none is left running
        // into the next test, or into the exit.
        m_db.Close();
        // WaitAllEnded gives false if any connection thread still runs after ten seconds, which
        // fails the test that left it.
        EXPECT_TRUE(platform::db::ConnectionThread::WaitAllEnded(std::chrono::seconds(10)));
    }

    static testsupport::PgTestDatabase* s_pg;
    CADODatabase m_db;
};

testsupport::PgTestDatabase* PgRecordset::s_pg = nullptr;

// Collects what the database layer reports while it lives.
struct Reports
{
    Reports()
    {
        // The reporter is one static hook, and the lambda captures this. A Reports must therefore
        // outlive every report made while it is set; a second one replaces the first, and
        // destroying either clears the hook.
        CADODatabase::SetErrorReporter([this](const QString& text) { lines << text; });
    }
    ~Reports() { CADODatabase::SetErrorReporter({}); }
    QStringList lines;
};

// Gives the first column of the current row as text, or an empty string when the query does not
// open; the tests read the empty result as failure.
QString FirstValue(CADODatabase& db, const QString& sql)
{
    CADORecordset rs(&db);
    QString value;
    if (rs.Open(sql))
        rs.GetFieldValue(0, value);
    return value;
}

// Field names match regardless of case. An empty format writes the timestamp as yyyy-mm-dd
// hh:mm:ss and strftime-style codes reshape it. A null integer yields empty text while
// GetFieldValue still returns true, and a null timestamp yields a COleDateTime with null status
// that formats to empty text.
TEST_F(PgRecordset, ReadsTypedValuesAsTheProgramExpects)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(
        rs.Open(QStringLiteral("select timestamp '2024-03-05 23:59:30' as Time, 15 as HardWareAct, -10::bigint as Big, "
                               "null::integer as NoCode, 'Ručno'::varchar as Txt, null::timestamp as NoTime")));
    EXPECT_EQ(rs.GetRecordCount(), 1);

    const char* const formats[][2] = {{"", "2024-03-05 23:59:30"}, {"%d.%m.%Y. %H:%M:%S", "05.03.2024. 23:59:30"}};
    for (const auto& f : formats) {
        QString text;
        ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("TIME"), text, QString::fromLatin1(f[0])));
        EXPECT_EQ(text, QString::fromLatin1(f[1]));
    }
    // text starts non-empty so the test sees each read overwrite it, including the null one that
    // empties it.
    QString text = QStringLiteral("x");
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("hardwareact"), text));
    EXPECT_EQ(text, QStringLiteral("15"));
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("Big"), text));
    EXPECT_EQ(text, QStringLiteral("-10"));
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("NoCode"), text));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(rs.IsFieldNull(QStringLiteral("NoCode")));
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("Txt"), text));
    EXPECT_EQ(text, QStringLiteral("Ručno"));

    COleDateTime time;
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("Time"), time));
    EXPECT_EQ(time, COleDateTime(2024, 3, 5, 23, 59, 30));
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("NoTime"), time));
    EXPECT_EQ(time.GetStatus(), COleDateTime::null);
    EXPECT_EQ(time.Format("%Y-%m-%d %H:%M"), QString());
}

TEST_F(PgRecordset, ByteaGivesAByteArrayChunkAndTextDoesNot)
{
    // The bytes are inserted through the bytea \x hex form and must come back unchanged.
    const QByteArray jpegStart = QByteArray::fromHex("ffd8ffe000104a464946");
    ASSERT_TRUE(s_pg->execute(
        QStringLiteral("insert into tblCheckPointImages values ('12345678', '2024-03-05 08:05:00', '\\x%1'), "
                       "('87654321', '2024-03-05 08:06:00', '')")
            .arg(QString::fromLatin1(jpegStart.toHex()))));

    CADORecordset rs(&m_db);
    // The minute text matches the photo stored at hh:mm:00.
    ASSERT_TRUE(rs.Open(QStringLiteral(
        "select * from tblCheckPointImages where CardNo = '12345678' and RegDateTime = '2024-03-05 08:05'")));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    rs.MoveFirst();
    // The reported bytea length is then asked for in full as a single chunk.
    const long size = rs.GetFieldActualSize(QStringLiteral("Picture"));
    EXPECT_EQ(size, jpegStart.size());
    const auto chunk = rs.GetFieldChunk(QStringLiteral("Picture"), size);
    ASSERT_EQ(chunk.vt(), 0x2011);
    auto* array = const_cast<platform::oleauto::SafeArray*>(chunk.parray());
    // The data is copied out between AccessData and UnaccessData.
    const QByteArray bytes(static_cast<const char*>(array->AccessData()), array->GetCount());
    array->UnaccessData();
    EXPECT_EQ(bytes, jpegStart);

    // A text column must not give a chunk of the bytea chunk's type.
    EXPECT_NE(rs.GetFieldChunk(QStringLiteral("CardNo"), 8).vt(), 0x2011);
    // A column that does not exist throws ComError instead of giving a size.
    EXPECT_THROW(rs.GetFieldActualSize(QStringLiteral("Photo")), ComError);

    // The same recordset is reopened; an empty bytea reports size 0.
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from tblCheckPointImages where CardNo = '87654321'")));
    EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("Picture")), 0);
}

// After Close, a recordset fails to open and stays closed, and BeginTrans throws; TearDown then
// closes m_db again.
TEST_F(PgRecordset, ClosedDatabaseFailsToOpenAQuery)
{
    m_db.Close();
    CADORecordset rs(&m_db);
    EXPECT_FALSE(rs.Open(QStringLiteral("select 1")));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(m_db.BeginTrans(), ComError);
}

QString OdbcConnection(int port, const QString& database)
{
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=postgres")
        .arg(port)
        .arg(database);
}

QString PgConnection(int port, const QString& database)
{
    return QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=%2;User ID=postgres")
        .arg(port)
        .arg(database);
}

// Each of the four cases runs a first query, then loses the session. The next query must still
// return 2 after exactly three lines: the database error, the notice of reopening, and the notice
// that the connection is open again. Reports starts after the first query, so only the loss is
// counted, and a third query that adds no line shows that the reopening happened once.
TEST_F(PgRecordset, ConnectionLostBetweenTwoQueriesIsOpenedAgainAndTheQueryRunsAtOnce)
{
    // The server ends the sessions, or they are cut without a word (a restart, a network gone).
    testsupport::TcpProxy proxy(s_pg->port());
    for (const bool odbc : {false, true}) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::string(odbc ? "ODBC" : "QPSQL") + (cut ? ", cut" : ", ended by the server"));
            CADODatabase db;
            const int port = cut ? proxy.port() : s_pg->port();
            ASSERT_TRUE(
                db.Open(odbc ? OdbcConnection(port, s_pg->databaseName()) : PgConnection(port, s_pg->databaseName())))
                << db.GetLastError().toStdString();
            ASSERT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QStringLiteral("1"));
            Reports reports;
            if (cut)
                proxy.dropConnections();
            else
                ASSERT_GE(s_pg->terminateBackends(), 1);
            EXPECT_EQ(FirstValue(db, QStringLiteral("select 2 as Two")), QStringLiteral("2"));
            ASSERT_EQ(reports.lines.size(), 3) << reports.lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(reports.lines[0].startsWith(QLatin1String("Database error: ")));
            EXPECT_EQ(reports.lines[1], QStringLiteral("Database: the connection was lost; opening it again"));
            EXPECT_EQ(reports.lines[2], QStringLiteral("Database: the connection is open again"));
            // Nothing more to do for the query after it.
            EXPECT_EQ(FirstValue(db, QStringLiteral("select 3 as Three")), QStringLiteral("3"));
            EXPECT_EQ(reports.lines.size(), 3);
        }
    }
    // A connection that the program closed stays closed.
    m_db.Close();
    EXPECT_EQ(FirstValue(m_db, QStringLiteral("select 1 as One")), QString());
}

// The query holds two quoted values, one with an apostrophe, so it runs with parameters. After
// three runs, pg_prepared_statements must hold one statement, which shows it was prepared once and
// reused. GetQuery still gives the literal text with the values written in.
TEST_F(PgRecordset, QueriesWithValuesArePreparedOnceAndPreparedAgainWhenTheSessionLacksThem)
{
    ASSERT_TRUE(s_pg->execute(
        QStringLiteral("insert into tblCheckPointImages values ('12''45', '2024-03-05 08:05:00', '\\xffd8'), "
                       "('99', '2024-03-05 08:06:00', null)")));
    const platform::db::SqlQuery photo(
        QStringLiteral("select * from tblCheckPointImages where CardNo = '%1' and RegDateTime = '%2'"),
        {QStringLiteral("12'45"), QStringLiteral("2024-03-05 08:05")});
    const auto prepared = [this] {
        return FirstValue(m_db, QStringLiteral("select count(*) from pg_prepared_statements"));
    };
    // Gives -1 when the open fails or the row count is not 1, and otherwise the column count,
    // which shows whether the result's shape was read anew.
    const auto columns = [this, &photo] {
        CADORecordset rs(&m_db);
        if (!rs.Open(photo) || rs.GetRecordCount() != 1)
            return -1;
        EXPECT_EQ(rs.GetQuery(), photo.literal());
        EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("Picture")), 2);
        return int(rs.GetFieldCount());
    };
    Reports reports;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(columns(), 3);
    EXPECT_EQ(prepared(), QStringLiteral("1"));

    // Gone from the session, or with a result the tables changed: prepared again, no failure seen.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("deallocate all")));
    EXPECT_EQ(columns(), 3);
    // An added column changes what select * returns, so the statement must be prepared again and
    // report four columns; an empty Reports shows this happened without a logged failure.
    ASSERT_TRUE(s_pg->execute(QStringLiteral("alter table tblCheckPointImages add column Extra integer")));
    EXPECT_EQ(columns(), 4);
    ASSERT_TRUE(s_pg->execute(QStringLiteral("alter table tblCheckPointImages drop column Extra")));
    EXPECT_TRUE(reports.lines.isEmpty()) << reports.lines.join(QLatin1Char('\n')).toStdString();

    // A new session after a lost one prepares anew.
    ASSERT_GE(s_pg->terminateBackends(), 1);
    EXPECT_EQ(columns(), 3);
    // The new session holds only the statement prepared after the reopening.
    EXPECT_EQ(prepared(), QStringLiteral("1"));
    // A value that the column's type refuses fails the read, as its literal would.
    CADORecordset rs(&m_db);
    EXPECT_FALSE(rs.Open(platform::db::SqlQuery(QStringLiteral("select 1 where now() > '%1'"), {QStringLiteral("x")})));
}

// The database with the suffix does not exist at first, so Open fails and logs one line. After it
// is created, a query still fails until Reconnect succeeds, and from then on queries run.
TEST_F(PgRecordset, AConnectionThatDidNotOpenIsTriedAgainByEachReconnectAndByNoQuery)
{
    const QString later = s_pg->databaseName() + QStringLiteral("_later");
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "QPSQL");
        Reports reports;
        CADODatabase db;
        EXPECT_FALSE(db.Open(odbc ? OdbcConnection(s_pg->port(), later) : PgConnection(s_pg->port(), later)));
        ASSERT_EQ(reports.lines.size(), 1);
        // A query does not try: it fails at once, without a word.
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QString());
        EXPECT_EQ(reports.lines.size(), 1);
        // Still missing: one try, the failure in the log.
        EXPECT_FALSE(db.Reconnect());
        ASSERT_EQ(reports.lines.size(), 3) << reports.lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(reports.lines[1], QStringLiteral("Database: the connection is not open; opening it again"));
        EXPECT_TRUE(reports.lines[2].startsWith(QLatin1String("Database error: ")));

        ASSERT_TRUE(s_pg->execute(QStringLiteral("create database %1").arg(later)));
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QString());
        EXPECT_TRUE(db.Reconnect());
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QStringLiteral("1"));
        EXPECT_EQ(reports.lines.last(), QStringLiteral("Database: the connection is open again"));
        db.Close();
        // with (force) ends any session still connected to the database, so a leftover one cannot
        // make the drop fail.
        ASSERT_TRUE(s_pg->execute(QStringLiteral("drop database %1 with (force)").arg(later)));
    }
}

// A frozen proxy keeps the connection open but silent. With a 2 s command timeout the query must
// fail no sooner than about 1.9 s and well before 10 s, and the first report must name the time
// limit.
TEST_F(PgRecordset, AServerThatStopsAnsweringEndsTheQueryAtTheCommandTimeout)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "QPSQL");
        testsupport::TcpProxy proxy(s_pg->port());
        CADODatabase db;
        db.SetCommandTimeout(2);
        ASSERT_TRUE(db.Open(odbc ? OdbcConnection(proxy.port(), s_pg->databaseName())
                                 : PgConnection(proxy.port(), s_pg->databaseName())))
            << db.GetLastError().toStdString();
        ASSERT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QStringLiteral("1"));
        Reports reports;
        proxy.freeze();
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 2 as Two")), QString());
        EXPECT_GE(timer.elapsed(), 1900);
        EXPECT_LT(timer.elapsed(), 10000);
        ASSERT_FALSE(reports.lines.isEmpty());
        EXPECT_TRUE(
            reports.lines[0].startsWith(QLatin1String("Database error: The command did not end within its time limit")))
            << reports.lines[0].toStdString();
        // The connection counts as lost: the next refresh opens a new one.
        proxy.thaw();
        EXPECT_TRUE(db.Reconnect());
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 3 as Three")), QStringLiteral("3"));
        EXPECT_EQ(reports.lines.last(), QStringLiteral("Database: the connection is open again"));
    }
}

TEST_F(PgRecordset, AQueryStoppedEarlyLeavesTheConnectionUsable)
{
    // A sink that takes the first of many rows; the rest of the query is cancelled and read away.
    struct FirstOnly final : platform::db::RowSink
    {
        void begin(const platform::db::Cursor&) override {}
        bool row(const platform::db::Cursor& cursor) override
        {
            first = cursor.cell(0).toString();
            return false;
        }
        void restart() override {}
        QString first;
    } sink;
    // Read gives Done although the sink stopped at the first row; the next query on m_db shows the
    // rest of the million rows does not hold the session.
    EXPECT_EQ(m_db.Read(QStringLiteral("select g from generate_series(1, 1000000) g"), sink, true),
              platform::db::ReadResult::Done);
    EXPECT_EQ(sink.first, QStringLiteral("1"));
    EXPECT_EQ(FirstValue(m_db, QStringLiteral("select 4 as Four")), QStringLiteral("4"));
}

// Counts the rows of a read.
struct RowCount final : platform::db::RowSink
{
    void begin(const platform::db::Cursor&) override {}
    bool row(const platform::db::Cursor&) override
    {
        ++rows;
        return true;
    }
    void restart() override { rows = 0; }
    long rows = 0;
};

QString Driver(bool odbc)
{
    return QString::fromLatin1(odbc ? "ODBC" : "QPSQL");
}

// Through builds a QPSQL or ODBC string aimed at the proxy's port instead of the server's.
class PgThroughProxy : public PgRecordset
{
protected:
    QString Through(const testsupport::TcpProxy& proxy, bool odbc) const
    {
        return odbc ? OdbcConnection(proxy.port(), s_pg->databaseName())
                    : PgConnection(proxy.port(), s_pg->databaseName());
    }
};

// Stalling after the login means only the 2 s connection timeout ends the open, logged as one
// line. With the stall lifted, Reconnect opens. A cut with the stall back on makes the reopening
// inside the next query meet the same limit, and Close must then return within a second.
TEST_F(PgThroughProxy, AServerThatStallsAfterTheLoginEndsTheOpenAtTheConnectionTimeout)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(Driver(odbc).toStdString());
        testsupport::TcpProxy proxy(s_pg->port());
        CADODatabase db;
        db.SetConnectionTimeout(2);
        Reports reports;
        // At the first open.
        proxy.setStallAfterLogin(true);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(db.Open(Through(proxy, odbc)));
        EXPECT_GE(timer.elapsed(), 1900);
        EXPECT_LT(timer.elapsed(), 2900);
        EXPECT_FALSE(db.IsOpen());
        ASSERT_EQ(reports.lines.size(), 1) << reports.lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(reports.lines[0],
                  QStringLiteral("Database error: The connection did not open within its time limit"));

        // The next refresh tries again, and opens once the server answers.
        proxy.setStallAfterLogin(false);
        EXPECT_TRUE(db.Reconnect()) << db.GetLastError().toStdString();
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QStringLiteral("1"));

        // At the reopening of a connection that a restart cut.
        proxy.setStallAfterLogin(true);
        proxy.dropConnections();
        timer.restart();
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 2 as Two")), QString());
        EXPECT_LT(timer.elapsed(), 4000);
        EXPECT_EQ(reports.lines.last(),
                  QStringLiteral("Database error: The connection did not open within its time limit"));
        timer.restart();
        db.Close();
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

// The failed statement's error, which must name the table, arrives before the link stops. The next
// query must fail within the limit.
TEST_F(PgThroughProxy, ANetworkThatFreezesAfterAFailedStatementHoldsNoCallPastTheLimit)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(Driver(odbc).toStdString());
        testsupport::TcpProxy proxy(s_pg->port());
        QElapsedTimer timer;
        {
            CADODatabase db;
            db.SetCommandTimeout(2);
            ASSERT_TRUE(db.Open(Through(proxy, odbc))) << db.GetLastError().toStdString();
            Reports reports;
            proxy.setFreezeAfterError(true);
            timer.start();
            EXPECT_EQ(FirstValue(db, QStringLiteral("select * from no_such_table")), QString());
            EXPECT_LT(timer.elapsed(), 5000);
            ASSERT_FALSE(reports.lines.isEmpty());
            EXPECT_TRUE(reports.lines[0].contains(QLatin1String("no_such_table"))) << reports.lines[0].toStdString();
            // Whatever the next call meets, it ends within the limit, and so do the close and the end.
            timer.restart();
            EXPECT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QString());
            EXPECT_LT(timer.elapsed(), 5000);
            timer.restart();
        }
        // The timer was restarted just before the block ended, so this measures the destruction of
        // db.
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

TEST_F(PgThroughProxy, ATransferThatKeepsComingRunsPastTheCommandTimeoutAndOneThatStopsEndsAtIt)
{
    // About 1.6 MB of rows at 600 kB/s: some three times the limit.
    const QString query = QStringLiteral("select g, repeat('x', 150) as t from generate_series(1, 10000) g");
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(Driver(odbc).toStdString());
        testsupport::TcpProxy proxy(s_pg->port());
        CADODatabase db;
        db.SetCommandTimeout(1);
        ASSERT_TRUE(db.Open(Through(proxy, odbc))) << db.GetLastError().toStdString();
        Reports reports;
        // At this rate the whole read lasts well over 1.5 s against a 1 s limit. Because data
        // keeps arriving, the limit moves, and the read ends Done with all 10000 rows and no
        // report.
        proxy.setServerBytesPerSecond(600 * 1000);
        QElapsedTimer timer;
        timer.start();
        RowCount all;
        EXPECT_EQ(db.Read(query, all, true), platform::db::ReadResult::Done) << db.GetLastError().toStdString();
        EXPECT_EQ(all.rows, 10000);
        EXPECT_GT(timer.elapsed(), 1500);
        EXPECT_TRUE(reports.lines.isEmpty()) << reports.lines.join(QLatin1Char('\n')).toStdString();

        // The link stops in the middle: the read ends one limit after the last data.
        std::thread stop([&proxy] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            proxy.freeze();
        });
        timer.restart();
        RowCount part;
        EXPECT_NE(db.Read(query, part, true), platform::db::ReadResult::Done);
        const qint64 elapsed = timer.elapsed();
        stop.join();
        // The freeze at 1.2 s plus one 1 s limit after the last data gives at least 2 s, and the 5
        // s bound shows the read did not wait on past that limit.
        EXPECT_GE(elapsed, 2000);
        EXPECT_LT(elapsed, 5000);
        ASSERT_FALSE(reports.lines.isEmpty());
        EXPECT_TRUE(reports.lines[0].contains(QLatin1String("did not end within its time limit")))
            << reports.lines[0].toStdString();
    }
}

// After die, only the first query waits and logs. Later queries find the connection already lost
// and fail at once. Reconnect alone tries again: it fails within the connection timeout while the
// link is dead, and it opens after revive.
TEST_F(PgThroughProxy, OnADeadNetworkOnlyTheFirstReadWaitsAndOnlyTheRefreshOpensAgain)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(Driver(odbc).toStdString());
        testsupport::TcpProxy proxy(s_pg->port());
        CADODatabase db;
        db.SetCommandTimeout(2);
        db.SetConnectionTimeout(2);
        ASSERT_TRUE(db.Open(Through(proxy, odbc))) << db.GetLastError().toStdString();
        ASSERT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QStringLiteral("1"));
        Reports reports;
        proxy.die();
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 2 as Two")), QString());
        EXPECT_LT(timer.elapsed(), 5000);
        // The count after the first failure is kept so the loop below can be shown to add no line.
        const qsizetype logged = reports.lines.size();
        EXPECT_GE(logged, 1);
        // Every read after it fails at once, not at the 2 s limit, without a word more.
        for (int i = 0; i < 3; ++i) {
            timer.restart();
            EXPECT_EQ(FirstValue(db, QStringLiteral("select 3 as Three")), QString());
            EXPECT_LT(timer.elapsed(), 1000);
        }
        EXPECT_EQ(reports.lines.size(), logged) << reports.lines.join(QLatin1Char('\n')).toStdString();
        // The refresh tries, within the connection time-out; once the network is back it opens.
        timer.restart();
        EXPECT_FALSE(db.Reconnect());
        EXPECT_LT(timer.elapsed(), 4000);
        proxy.revive();
        EXPECT_TRUE(db.Reconnect()) << db.GetLastError().toStdString();
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 4 as Four")), QStringLiteral("4"));
    }
}

// Each of 20 rounds stops a read at its first row and then runs a query that sleeps 20 ms. A
// cancel sent for the stopped read that arrived late would hit that query, losing the 5 or logging
// an error.
TEST_F(PgRecordset, TheCancelOfAReadStoppedEarlyNeverReachesTheNextStatement)
{
    struct FirstOnly final : platform::db::RowSink
    {
        void begin(const platform::db::Cursor&) override {}
        bool row(const platform::db::Cursor&) override { return false; }
        void restart() override {}
    };
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(Driver(odbc).toStdString());
        CADODatabase db;
        ASSERT_TRUE(db.Open(odbc ? OdbcConnection(s_pg->port(), s_pg->databaseName())
                                 : PgConnection(s_pg->port(), s_pg->databaseName())));
        Reports reports;
        for (int i = 0; i < 20; ++i) {
            FirstOnly first;
            // Rows that are all sent by the time the reader stops.
            ASSERT_EQ(db.Read(QStringLiteral("select g from generate_series(1, 200) g"), first, true),
                      platform::db::ReadResult::Done);
            EXPECT_EQ(FirstValue(db, QStringLiteral("select 5 as Five from (select pg_sleep(0.02)) s")),
                      QStringLiteral("5"));
        }
        EXPECT_TRUE(reports.lines.isEmpty()) << reports.lines.join(QLatin1Char('\n')).toStdString();
    }
}

// Each extra piece is appended to the test string. A pair not understood, such as a raw libpq
// dbname or Foo, is dropped and logged by its key without its value, and ADO-only pairs are
// dropped silently. An application name reaches the server quoted, so quotes, backslashes and =
// inside it set nothing else, and the database and search_path stay unchanged in every case. A
// braced value holding ; is reported and not applied.
TEST_F(PgRecordset, ConnectionStringPairsReachTheDriverQuotedOrNotAtAll)
{
    struct Case
    {
        const char* extra;
        const char* applicationName; // as the server then reports it
        const char* reportedKey;     // the key of the one log line, or null for none
    };
    const Case cases[] = {
        {";dbname=big application_name=injected", "", "dbname"},
        {";Persist Security Info=False;Mode=Read;Jet OLEDB:Engine Type=5;Extended Properties=\"x\"", "", nullptr},
        {";Application Name={O'Brien \\ \"x\" =y}", "O'Brien \\ \"x\" =y", nullptr},
        {";application_name=a' options='-c search_path=x", "a' options='-c search_path=x", nullptr},
        {";Foo=secret value", "", "Foo"},
        {";Application Name={a;b}", "", "Application Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        Reports reports;
        CADODatabase db;
        ASSERT_TRUE(db.Open(s_pg->connectionString() + QString::fromUtf8(c.extra))) << db.GetLastError().toStdString();
        EXPECT_EQ(FirstValue(db, QStringLiteral("select current_database()")), s_pg->databaseName());
        EXPECT_EQ(FirstValue(db, QStringLiteral("select current_setting('application_name')")),
                  QString::fromUtf8(c.applicationName));
        EXPECT_EQ(FirstValue(db, QStringLiteral("select current_setting('search_path')")),
                  QStringLiteral("\"$user\", public"));
        if (c.reportedKey) {
            ASSERT_EQ(reports.lines.size(), 1);
            EXPECT_TRUE(reports.lines.first().contains(QLatin1String(c.reportedKey)));
            // The value of a pair that is not understood may be a secret.
            EXPECT_FALSE(reports.lines.first().contains(QLatin1String("secret")));
            EXPECT_FALSE(reports.lines.first().contains(QLatin1String("injected")));
        } else {
            EXPECT_TRUE(reports.lines.isEmpty()) << reports.lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(PgRecordset, OdbcGetsTheAdoNamesMappedAndTheAdoOnlyPairsLeftOut)
{
    CADODatabase db;
    // MSDASQL with a Driver key goes through ODBC, where Initial Catalog must arrive as the
    // database and Persist Security Info is left out.
    ASSERT_TRUE(db.Open(QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;"
                                       "Initial Catalog=%2;User ID=postgres;Persist Security Info=False")
                            .arg(s_pg->port())
                            .arg(s_pg->databaseName())))
        << db.GetLastError().toStdString();
    EXPECT_EQ(FirstValue(db, QStringLiteral("select current_database()")), s_pg->databaseName());
}

TEST_F(PgRecordset, TransactionsBeginAndRollBack)
{
    // The insert runs inside the transaction, so after the rollback a new recordset finds no row
    // 900.
    m_db.BeginTrans();
    ASSERT_TRUE(m_db.Execute(QStringLiteral("insert into Sektor values (900, 'Privremeni')")));
    m_db.RollbackTrans();
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Sektor where IDSektora = 900")));
    EXPECT_EQ(rs.GetRecordCount(), 0);
}

TEST_F(PgRecordset, ServerErrorsDoNotRepeatThePassword)
{
    const QString secret = QStringLiteral("pw_in_the_name");
    Reports reports;
    CADODatabase db;
    // The secret is both the database name and the password, so the server's error about the
    // missing database would carry it. The layer must mask it with asterisks, both in GetLastError
    // and in the one reported line.
    EXPECT_FALSE(db.Open(QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=%2;User ID=postgres;"
                                        "Password=%2")
                             .arg(s_pg->port())
                             .arg(secret)));
    EXPECT_TRUE(db.GetLastError().contains(QStringLiteral("******"))) << db.GetLastError().toStdString();
    EXPECT_FALSE(db.GetLastError().contains(secret));
    ASSERT_EQ(reports.lines.size(), 1);
    EXPECT_TRUE(reports.lines.first().contains(QStringLiteral("******")));
    EXPECT_FALSE(reports.lines.first().contains(secret));
}

TEST_F(PgRecordset, SchemaRowsetsSeeTheHolmbrakTablesAndView)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.OpenSchema(CADORecordset::schemaTables));
    QStringList seen;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QString name, type;
        rs.GetFieldValue(QStringLiteral("TABLE_NAME"), name);
        rs.GetFieldValue(QStringLiteral("TABLE_TYPE"), type);
        // System tables are skipped. PostgreSQL folds unquoted identifiers to lower case, so the
        // table and view are matched as tblreg and viewmediaidhist.
        if (type != QLatin1String("SYSTEM TABLE"))
            seen << type + QLatin1Char(':') + name;
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("TABLE:tblreg")));
    EXPECT_TRUE(seen.contains(QStringLiteral("VIEW:viewmediaidhist")));
}

} // namespace
