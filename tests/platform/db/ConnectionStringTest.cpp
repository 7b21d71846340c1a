/*
 * Tests how ADO-style key=value connection strings are parsed and written back, and how
 * CADODatabase uses them to pick a Qt driver, open, fail and report errors. It also covers the
 * quoting and key mapping applied before a string reaches libpq or ODBC. SilentServer accepts TCP
 * connections on a loopback port and never replies, so an open against it can end only through the
 * connection timeout.
 */
#include "platform/db/ConnectionString.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ComError.h"
#include "platform/db/DriverConnection.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::db::CADODatabase;
using platform::db::ConnectionString;

namespace {

// A loopback server that accepts every connection and never sends a byte.
class SilentServer
{
public:
    SilentServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Value-initialization leaves sin_port at zero, so bind asks the system for any free port,
        // which getsockname then reads back into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The checks short-circuit in order, so a failure returns with m_port still 0 and no
        // thread started; a listener opened before a later failure is still closed by the
        // destructor, since m_listener is already set.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Polling with a 100 ms timeout lets the loop see m_stop within about that time, and 600
        // rounds bound it to about a minute. Accepted sockets are kept open and never read, so the
        // client sees a connection that never answers.
        m_thread = std::thread([this] {
            // Bounded: the server stops with the test, or after a minute at most.
            for (int i = 0; i < 600 && !m_stop; ++i) {
                pollfd fd{m_listener, POLLIN, 0};
                if (::poll(&fd, 1, 100) == 1) {
                    const int client = ::accept(m_listener, nullptr, nullptr);
                    if (client >= 0)
                        m_clients.push_back(client);
                }
            }
        });
    }
    ~SilentServer()
    {
        // m_stop ends the loop at its next poll timeout; the join must come before the clients are
        // closed because only the thread writes m_clients.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int client : m_clients)
            ::close(client);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::vector<int> m_clients; // the thread's until it has ended
    std::thread m_thread;
};

// The cases show keys matched regardless of case and surrounding blanks, braced values with }}
// standing for one }, double-quoted values, pieces without = and empty pieces skipped, and an
// absent key giving an empty string.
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

// remove is given a lower-case key for "Provider", so removal ignores case too. toString braces
// any value that needs it and doubles its close brace: p;w}d is written as {p;w}}d}, which parses
// back to p;w}d.
TEST(ConnectionString, WritesWrappedValuesBackSoTheyParseAgain)
{
    ConnectionString cs = ConnectionString::parse(QStringLiteral("Provider=ODBC;Driver={SQL Server};PWD={p;w}}d}"));
    cs.remove(QStringLiteral("provider"));
    const QString text = cs.toString();
    EXPECT_EQ(text, QStringLiteral("Driver={SQL Server};PWD={p;w}}d}"));
    EXPECT_EQ(ConnectionString::parse(text).value(QStringLiteral("pwd")), QStringLiteral("p;w}d"));
}

// The SQLite cases map to QSQLITE, a Driver key or Provider=ODBC maps to QODBC, and Jet and
// SQLOLEDB map to no driver; the second case puts a ; inside a braced file name. GetLastError is
// empty exactly when Open succeeded.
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
        {QStringLiteral("provider=sqlite;data source={") + dir.filePath(QStringLiteral("b;c.db")) + QLatin1Char('}'),
         true, "QSQLITE"},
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

// The secret is placed as password, database name, provider name and driver name, and no resulting
// error text may contain it.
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
    // Here the secret is the third argument of Open rather than part of the string.
    EXPECT_FALSE(db.Open(QStringLiteral("Provider=Unknown"), QString(), secret));
    EXPECT_FALSE(db.GetLastError().contains(secret));
}

// Distinct connection names keep the two databases apart, so closing one leaves the other open.
TEST(AdoDatabase, EachDatabaseHasItsOwnConnection)
{
    QTemporaryDir dir;
    CADODatabase a;
    CADODatabase b;
    ASSERT_TRUE(a.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("a.db"))));
    ASSERT_TRUE(b.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("b.db"))));
    EXPECT_NE(a.GetConnectionName(), b.GetConnectionName());
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    // Reopening without a string uses the last one.
    EXPECT_TRUE(a.Open());
}

// With nothing ever answered, only the 2 s connection timeout ends the open; the 8000 ms bound
// leaves margin yet stays far under the 15 s default checked first.
TEST(AdoDatabase, ConnectionTimeoutEndsAnOpenThatTheServerNeverAnswers)
{
    SilentServer server;
    ASSERT_NE(server.port(), 0);
    CADODatabase db;
    EXPECT_EQ(db.GetConnectionTimeout(), 15);
    db.SetConnectionTimeout(2); // libpq's shortest
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(db.Open(
        QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=d;User ID=u").arg(server.port())));
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.GetLastError().isEmpty());
}

TEST(DriverConnection, ValuesAreQuotedAsEachDriverReadsThem)
{
    using platform::db::QuoteLibpqValue;
    using platform::db::QuoteOdbcValue;
    EXPECT_EQ(QuoteLibpqValue(QStringLiteral("plain")), QStringLiteral("'plain'"));
    EXPECT_EQ(QuoteLibpqValue(QStringLiteral("a'b\\c d=e")), QStringLiteral("'a\\'b\\\\c d=e'"));
    EXPECT_EQ(QuoteLibpqValue(QString()), QStringLiteral("''"));

    struct Case
    {
        const char* value;
        const char* quoted;
    };
    const Case odbc[] = {
        {"plain", "plain"}, {"with blank", "with blank"}, {"a;b", "{a;b}"}, {"a}b", "{a}}b}"},
        {"{x}", "{{x}}}"},  {" edge", "{ edge}"},         {"p=w", "{p=w}"}, {"", ""},
    };
    for (const Case& c : odbc) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QuoteOdbcValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.quoted));
    }
}

// The cases show ADO names turned into ODBC ones (Data Source to DSN, User ID to UID, Password to
// PWD, Initial Catalog to Database). Provider and the ADO-only pairs are dropped, an unknown pair
// such as TDS_Version is kept, and values are requoted for ODBC.
TEST(DriverConnection, OdbcGetsItsOwnNamesAndNoAdoOnlyPair)
{
    struct Case
    {
        const char* text;
        const char* odbc;
    };
    const Case cases[] = {
        {"Driver={FreeTDS};Server=mssql;UID=sa;PWD={p;w}}d}", "Driver={FreeTDS};Server=mssql;UID=sa;PWD={p;w}}d}"},
        {"Provider=MSDASQL;Data Source=dsn;User ID=u;Password=a}b;Initial Catalog=Holmbrak",
         "DSN=dsn;UID=u;PWD={a}}b};Database=Holmbrak"},
        {"Provider=ODBC;DSN=x;Persist Security Info=False;Mode=Read;Jet OLEDB:Database Password=s;"
         "Extended Properties=\"a=b\";TDS_Version=7.4",
         "DSN=x;TDS_Version=7.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::db::MapOdbcConnection(ConnectionString::parse(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.odbc));
    }
}

// On a database never opened, these calls throw ComError rather than returning a status.
TEST(AdoDatabase, TransactionsRaiseOnAClosedConnection)
{
    CADODatabase db;
    EXPECT_THROW(db.BeginTrans(), platform::db::ComError);
    EXPECT_THROW(db.RollbackTrans(), platform::db::ComError);
}

} // namespace
