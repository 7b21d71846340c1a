#include "PgTestDatabase.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"

#include <gtest/gtest.h>

using platform::db::CADODatabase;
using platform::db::CADORecordset;
using platform::db::ComError;
using platform::oleauto::COleDateTime;

namespace {

class PgRecordset : public ::testing::Test
{
protected:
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

    static testsupport::PgTestDatabase* s_pg;
    CADODatabase m_db;
};

testsupport::PgTestDatabase* PgRecordset::s_pg = nullptr;

// Collects what the database layer reports while it lives.
struct Reports
{
    Reports() { CADODatabase::SetErrorReporter([this](const QString& text) { lines << text; }); }
    ~Reports() { CADODatabase::SetErrorReporter({}); }
    QStringList lines;
};

QString FirstValue(CADODatabase& db, const QString& sql)
{
    CADORecordset rs(&db);
    QString value;
    if (rs.Open(sql))
        rs.GetFieldValue(0, value);
    return value;
}

TEST_F(PgRecordset, ReadsTypedValuesAsTheProgramExpects)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral(
        "select timestamp '2024-03-05 23:59:30' as Time, 15 as HardWareAct, -10::bigint as Big, "
        "null::integer as NoCode, 'Ručno'::varchar as Txt, null::timestamp as NoTime")));
    EXPECT_EQ(rs.GetRecordCount(), 1);

    const char* const formats[][2] = {{"", "2024-03-05 23:59:30"}, {"%d.%m.%Y. %H:%M:%S", "05.03.2024. 23:59:30"}};
    for (const auto& f : formats) {
        QString text;
        ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("TIME"), text, QString::fromLatin1(f[0])));
        EXPECT_EQ(text, QString::fromLatin1(f[1]));
    }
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
    const QByteArray jpegStart = QByteArray::fromHex("ffd8ffe000104a464946");
    ASSERT_TRUE(s_pg->execute(QStringLiteral(
        "insert into tblCheckPointImages values ('12345678', '2024-03-05 08:05:00', '\\x%1'), "
        "('87654321', '2024-03-05 08:06:00', '')").arg(QString::fromLatin1(jpegStart.toHex()))));

    CADORecordset rs(&m_db);
    // The minute text matches the photo stored at hh:mm:00.
    ASSERT_TRUE(rs.Open(QStringLiteral(
        "select * from tblCheckPointImages where CardNo = '12345678' and RegDateTime = '2024-03-05 08:05'")));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    rs.MoveFirst();
    const long size = rs.GetFieldActualSize(QStringLiteral("Picture"));
    EXPECT_EQ(size, jpegStart.size());
    const auto chunk = rs.GetFieldChunk(QStringLiteral("Picture"), size);
    ASSERT_EQ(chunk.vt(), 0x2011);
    auto* array = const_cast<platform::oleauto::SafeArray*>(chunk.parray());
    const QByteArray bytes(static_cast<const char*>(array->AccessData()), array->GetCount());
    array->UnaccessData();
    EXPECT_EQ(bytes, jpegStart);

    EXPECT_NE(rs.GetFieldChunk(QStringLiteral("CardNo"), 8).vt(), 0x2011);
    EXPECT_THROW(rs.GetFieldActualSize(QStringLiteral("Photo")), ComError);

    ASSERT_TRUE(rs.Open(QStringLiteral("select * from tblCheckPointImages where CardNo = '87654321'")));
    EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("Picture")), 0);
}

TEST_F(PgRecordset, ClosedDatabaseFailsToOpenAQuery)
{
    m_db.Close();
    CADORecordset rs(&m_db);
    EXPECT_FALSE(rs.Open(QStringLiteral("select 1")));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(m_db.BeginTrans(), ComError);
}

TEST_F(PgRecordset, LostConnectionFailsQuietlyAndCanBeReopened)
{
    ASSERT_GE(s_pg->terminateBackends(), 1);
    CADORecordset rs(&m_db);
    EXPECT_FALSE(rs.Open(QStringLiteral("select 1 as One")));
    EXPECT_FALSE(m_db.GetLastError().isEmpty());

    ASSERT_TRUE(m_db.Open(s_pg->connectionString()));
    ASSERT_TRUE(rs.Open(QStringLiteral("select 1 as One")));
    EXPECT_EQ(rs.GetRecordCount(), 1);
}

TEST_F(PgRecordset, LostConnectionIsOpenedAgainByTheNextQuery)
{
    const QString odbc = QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=postgres")
                             .arg(s_pg->port())
                             .arg(s_pg->databaseName());
    for (const QString& connection : {s_pg->connectionString(), odbc}) {
        SCOPED_TRACE(connection.toStdString());
        CADODatabase db;
        ASSERT_TRUE(db.Open(connection)) << db.GetLastError().toStdString();
        ASSERT_EQ(FirstValue(db, QStringLiteral("select 1 as One")), QStringLiteral("1"));
        Reports reports;
        ASSERT_GE(s_pg->terminateBackends(), 1);
        CADORecordset rs(&db);
        EXPECT_FALSE(rs.Open(QStringLiteral("select 2 as Two")));
        ASSERT_EQ(reports.lines.size(), 1);
        EXPECT_TRUE(reports.lines.first().startsWith(QLatin1String("Database error: ")));
        // No Open of the program's: the query finds the connection lost and opens it again.
        EXPECT_EQ(FirstValue(db, QStringLiteral("select 3 as Three")), QStringLiteral("3"));
        EXPECT_EQ(reports.lines.size(), 1);
    }
    // A connection that the program closed stays closed.
    m_db.Close();
    EXPECT_EQ(FirstValue(m_db, QStringLiteral("select 1 as One")), QString());
}

TEST_F(PgRecordset, ConnectionStringPairsReachTheDriverQuotedOrNotAtAll)
{
    struct Case
    {
        const char* extra;
        const char* applicationName;  // as the server then reports it
        const char* reportedKey;      // the key of the one log line, or null for none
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
    ASSERT_TRUE(db.Open(QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;"
                                       "Initial Catalog=%2;User ID=postgres;Persist Security Info=False")
                            .arg(s_pg->port())
                            .arg(s_pg->databaseName())))
        << db.GetLastError().toStdString();
    EXPECT_EQ(FirstValue(db, QStringLiteral("select current_database()")), s_pg->databaseName());
}

TEST_F(PgRecordset, TransactionsBeginAndRollBack)
{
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
        if (type != QLatin1String("SYSTEM TABLE"))
            seen << type + QLatin1Char(':') + name;
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("TABLE:tblreg")));
    EXPECT_TRUE(seen.contains(QStringLiteral("VIEW:viewmediaidhist")));
}

} // namespace
