#include "platform/db/ADODatabase.h"
#include "platform/db/ComError.h"
#include "platform/db/ConnectionString.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::CADODatabase;
using platform::db::ConnectionString;

namespace {

TEST(ConnectionString, ParsesKeysWithoutCaseAndWrappedValues)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Provider=PostgreSQL;Server=db1;Port=5433", "server", "db1"},
        {"Provider=PostgreSQL;Server=db1;Port=5433", "PORT", "5433"},
        {" User ID = ana ; Password=x", "user id", "ana"},
        {"Password={a;b}}c};Server=s", "Password", "a;b}c"},
        {"Password={a;b}}c};Server=s", "Server", "s"},
        {"Password=\"x;y\";Server=s", "password", "x;y"},
        {"Driver={FreeTDS};Server=mssql;UID=sa", "driver", "FreeTDS"},
        {"novalue;Server=s;;", "server", "s"},
        {"Server=s", "Database", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConnectionString cs = ConnectionString::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(cs.value(QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
    }
    // The value of "{a;b}c}" ends at the first single close brace.
    EXPECT_EQ(ConnectionString::parse(QStringLiteral("Password={a;b}c};Server=s")).value(QStringLiteral("password")),
              QStringLiteral("a;b"));
}

TEST(ConnectionString, WritesWrappedValuesBackSoTheyParseAgain)
{
    ConnectionString cs = ConnectionString::parse(QStringLiteral("Provider=ODBC;Driver={SQL Server};PWD={p;w}}d}"));
    cs.remove(QStringLiteral("provider"));
    const QString text = cs.toString();
    EXPECT_EQ(text, QStringLiteral("Driver={SQL Server};PWD={p;w}}d}"));
    EXPECT_EQ(ConnectionString::parse(text).value(QStringLiteral("pwd")), QStringLiteral("p;w}d"));
}

TEST(AdoDatabase, OpensByProvider)
{
    QTemporaryDir dir;
    struct Case
    {
        QString text;
        bool opens;
        const char* driver;
    };
    const Case cases[] = {
        {QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("a.db")), true, "QSQLITE"},
        {QStringLiteral("provider=sqlite;data source={") + dir.filePath(QStringLiteral("b;c.db")) + QLatin1Char('}'), true,
         "QSQLITE"},
        {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb"), false, ""},
        {QStringLiteral("Provider=SQLOLEDB;Server=s"), false, ""},
        {QStringLiteral("Driver={NoSuchDriver};Server=s"), false, "QODBC"},
        {QStringLiteral("Provider=ODBC;DSN=nosuchdsn"), false, "QODBC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CADODatabase db;
        EXPECT_EQ(db.Open(c.text), c.opens);
        EXPECT_EQ(db.IsOpen(), c.opens);
        EXPECT_EQ(db.GetDriverName(), QLatin1String(c.driver));
        EXPECT_EQ(db.GetLastError().isEmpty(), c.opens);
    }
}

TEST(AdoDatabase, LastErrorNeverHoldsThePassword)
{
    const QString secret = QStringLiteral("S3cr3t-Pa55");
    const QString texts[] = {
        QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=1;Database=%1;User ID=u;Password=%1").arg(secret),
        QStringLiteral("Provider=%1;Password=%1").arg(secret),
        QStringLiteral("Driver={%1};UID=u;PWD=%1").arg(secret),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        CADODatabase db;
        EXPECT_FALSE(db.Open(text));
        EXPECT_FALSE(db.GetLastError().isEmpty());
        EXPECT_FALSE(db.GetLastError().contains(secret)) << db.GetLastError().toStdString();
    }
    CADODatabase db;
    EXPECT_FALSE(db.Open(QStringLiteral("Provider=Unknown"), QString(), secret));
    EXPECT_FALSE(db.GetLastError().contains(secret));
}

TEST(AdoDatabase, EachDatabaseHasItsOwnConnection)
{
    QTemporaryDir dir;
    CADODatabase a;
    CADODatabase b;
    EXPECT_NE(a.connectionName(), b.connectionName());
    ASSERT_TRUE(a.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("a.db"))));
    ASSERT_TRUE(b.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("b.db"))));
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    // Reopening without a string uses the last one.
    EXPECT_TRUE(a.Open());
}

TEST(AdoDatabase, TransactionsRaiseOnAClosedConnection)
{
    CADODatabase db;
    EXPECT_THROW(db.BeginTrans(), platform::db::ComError);
    EXPECT_THROW(db.RollbackTrans(), platform::db::ComError);
}

} // namespace
