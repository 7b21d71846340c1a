#include "platform/db/ADODatabase.h"

#include "platform/db/ADORecordset.h"

#include "platform/core/Logging.h"
#include "platform/db/ComError.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/ConnectionThread.h"
#include "platform/db/Cursor.h"
#include "platform/db/DriverConnection.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/OdbcCursor.h"
#include "platform/db/PgCursor.h"
#include "platform/db/PqLibrary.h"
#include "platform/db/QtCursor.h"
#include "platform/db/SchemaRowsets.h"
#include "platform/db/SocketMeter.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace platform::db {

namespace {

using namespace std::chrono_literals;

// How long Close waits for the connection's thread to close it.
constexpr auto kCloseWait = 5s;

std::atomic<int> g_nextConnection{0};

QString ErrorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

QMutex g_reporterLock;
CADODatabase::ErrorReporter g_reporter;

void Report(const QString& text)
{
    CADODatabase::ErrorReporter reporter;
    {
        const QMutexLocker lock(&g_reporterLock);
        reporter = g_reporter;
    }
    if (reporter)
        reporter(text);
    else
        qCWarning(lcQuorvanel).noquote() << text;
}

// The driver's own connection handle: libpq's PGconn or ODBC's HDBC, by the names the drivers give
// their types; null for any other driver.
void* DriverHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::none_of(typeNames.begin(), typeNames.end(), [&handle](const char* name) {
            return qstrcmp(handle.typeName(), name) == 0;
        }))
        return nullptr;
    return *static_cast<void* const*>(handle.data());
}

std::chrono::milliseconds Milliseconds(long seconds)
{
    return std::chrono::milliseconds(seconds > 0 ? qint64(seconds) * 1000 : 0);
}

const QString kNotOpen = QStringLiteral("The connection is not open");
const QString kOpenTooLong = QStringLiteral("The connection did not open within its time limit");
const QString kCommandTooLong = QStringLiteral("The command did not end within its time limit");

// Takes nothing: for statements without rows.
class NoRows final : public RowSink
{
public:
    void begin(const Cursor&) override {}
    bool row(const Cursor&) override { return true; }
    void restart() override {}
};

} // namespace

// The connection as its thread holds it. Its thread alone uses it; the owner reads only what the open
// set before the owner's wait for it ended (the name, the driver, the quotes).
struct CADODatabase::Link
{
    QString name; // QtSql's name of the connection
    QString driver;
    QSqlDatabase db;
    void* pg = nullptr;   // libpq's PGconn with QPSQL
    void* hdbc = nullptr; // ODBC's HDBC with QODBC
    int socket = -1;      // the ODBC driver's TCP socket, where it can be told
    PgStatements statements;
    QString quoteOpen = QStringLiteral("\"");
    QString quoteClose = QStringLiteral("\"");

    void Close()
    {
        if (db.isValid())
            db.close();
        db = QSqlDatabase();
        pg = hdbc = nullptr;
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }

    // The command time-out of the ODBC driver's own, where it takes one: the request time-out of the
    // connection, else the query time-out as the default of its statements.
    void ApplyOdbcTimeout(long seconds) const
    {
        if (!hdbc)
            return;
        const auto value = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds > 0 ? seconds : 0));
        if (!SQL_SUCCEEDED(SQLSetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_CONNECTION_TIMEOUT, value, 0))
            && !SQL_SUCCEEDED(SQLSetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_QUERY_TIMEOUT, value, 0)))
            qCDebug(lcQuorvanel) << "the ODBC driver takes no command time-out";
    }

    // A cursor of the connection's driver over query, started; its failure tells what went wrong.
    std::unique_ptr<Cursor> Start(const SqlQuery& query, bool stream, CallLimit& limit, bool& started)
    {
        if (pg && PqLibrary()) {
            auto cursor = std::make_unique<PgCursor>(pg, limit);
            started = query.hasValues() ? cursor->start(query.parameterized(), query.values(), statements)
                                        : cursor->start(query.literal());
            return cursor;
        }
        if (hdbc) {
            auto cursor = std::make_unique<OdbcCursor>(hdbc, limit);
            started = cursor->start(query.literal(), stream);
            return cursor;
        }
        auto cursor = std::make_unique<QtCursor>(db);
        started = cursor->start(query.literal());
        return cursor;
    }
};

// What an open hands to the connection's thread: the driver, its settings, the statements after it.
struct CADODatabase::OpenPlan
{
    QString driver;
    QString failure; // set when the string cannot be opened at all
    QStringList ignored;
    std::function<void(QSqlDatabase&)> configure;
    QStringList setup;
    int meteredPort = -1; // ODBC: the server's port (0 when the string names none); -1, no meter
};

void PrepareConnectionRegistry()
{
    QSqlDatabase::contains(QString());
}

CADODatabase::CADODatabase() = default;

void CADODatabase::SetErrorReporter(ErrorReporter reporter)
{
    const QMutexLocker lock(&g_reporterLock);
    g_reporter = std::move(reporter);
}

CADODatabase::~CADODatabase()
{
    Close();
}

bool CADODatabase::Open(const QString& connection, const QString& user, const QString& password)
{
    Close();
    if (!connection.isEmpty())
        m_connection = connection;
    m_user = user;
    m_password = password;
    m_bWanted = true;
    return OpenLink(m_connection, user, password);
}

bool CADODatabase::Reconnect()
{
    if (m_link)
        return true;
    // A connection that the program closed, or never opened, stays closed.
    if (!m_bWanted || m_connection.isEmpty())
        return false;
    Report(m_bConnected ? QStringLiteral("Database: the connection was lost; opening it again")
                        : QStringLiteral("Database: the connection is not open; opening it again"));
    if (!OpenLink(m_connection, m_user, m_password))
        return false;
    Report(QStringLiteral("Database: the connection is open again"));
    return true;
}

void CADODatabase::SetAside()
{
    if (m_thread) {
        m_thread->retire([link = m_link] { link->Close(); });
        // A thread that is free closes the connection now; one still in a call is not waited for.
        if (!m_thread->isStuck())
            m_thread->waitEnded(QDeadlineTimer(kCloseWait));
    }
    m_thread.reset();
    m_link.reset();
}

namespace {

CADODatabase::OpenPlan PlanPostgres(const ConnectionString& cs, const QString& user, const QString& password,
                                    long connectionTimeout, long commandTimeout)
{
    CADODatabase::OpenPlan plan;
    plan.driver = QStringLiteral("QPSQL");
    PostgresConnection pg = MapPostgresConnection(cs);
    // A network that goes ends the connection within the limits.
    const long commandMs = (commandTimeout > 0 ? commandTimeout : CADODatabase::DefaultCommandTimeout) * 1000;
    pg.addDefault(QStringLiteral("keepalives"), QStringLiteral("1"));
    pg.addDefault(QStringLiteral("keepalives_idle"), QStringLiteral("10"));
    pg.addDefault(QStringLiteral("keepalives_interval"), QStringLiteral("5"));
    pg.addDefault(QStringLiteral("keepalives_count"), QStringLiteral("3"));
    pg.addDefault(QStringLiteral("tcp_user_timeout"), QString::number(commandMs));
    plan.ignored = pg.ignored;
    const QString options = pg.optionText(connectionTimeout);
    plan.configure = [pg, options, user, password](QSqlDatabase& db) {
        // The driver quotes these four itself.
        db.setHostName(pg.host);
        if (!pg.port.isEmpty())
            db.setPort(pg.port.toInt());
        db.setDatabaseName(pg.database);
        db.setUserName(user.isEmpty() ? pg.user : user);
        db.setPassword(password.isEmpty() ? pg.password : password);
        db.setConnectOptions(options);
    };
    // Qt's driver asks for bytea's escape form, up to four characters a byte; the hex form is two and reads
    // in one pass.
    plan.setup << QStringLiteral("set bytea_output = hex");
    return plan;
}

CADODatabase::OpenPlan PlanSqlite(const ConnectionString& cs)
{
    CADODatabase::OpenPlan plan;
    plan.driver = QStringLiteral("QSQLITE");
    const QString file = MapSqliteConnection(cs, plan.ignored);
    plan.configure = [file](QSqlDatabase& db) { db.setDatabaseName(file); };
    return plan;
}

CADODatabase::OpenPlan PlanOdbc(const ConnectionString& cs, const QString& user, const QString& password,
                                long connectionTimeout)
{
    CADODatabase::OpenPlan plan;
    plan.driver = QStringLiteral("QODBC");
    const QString odbc = MapOdbcConnection(cs);
    plan.meteredPort = cs.value(QStringLiteral("Port")).toInt();
    plan.configure = [odbc, user, password, connectionTimeout](QSqlDatabase& db) {
        db.setDatabaseName(odbc);
        if (!user.isEmpty())
            db.setUserName(user);
        if (!password.isEmpty())
            db.setPassword(password);
        // The login's own limit; the whole open is bounded apart from it.
        if (connectionTimeout > 0)
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(connectionTimeout));
    };
    return plan;
}

// On the connection's thread: opens link by plan; the failure's text, empty when open.
QString OpenOnThread(CADODatabase::Link& link, const CADODatabase::OpenPlan& plan, long commandTimeout)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(plan.driver, link.name);
    if (!db.isValid())
        return QStringLiteral("Database driver %1 is not available").arg(plan.driver);
    plan.configure(db);
    const std::vector<int> before = plan.meteredPort >= 0 ? OpenSocketDescriptors() : std::vector<int>();
    if (!db.open())
        return ErrorText(db.lastError());
    if (plan.meteredPort >= 0)
        link.socket = NewTcpSocket(before, plan.meteredPort);
    link.db = db;
    if (plan.driver == QLatin1String("QPSQL"))
        link.pg = DriverHandle(db, {"PGconn*", "pg_conn*"});
    else if (plan.driver == QLatin1String("QODBC"))
        link.hdbc = DriverHandle(db, {"void*"});
    link.ApplyOdbcTimeout(commandTimeout);
    for (const QString& sql : plan.setup) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return ErrorText(query.lastError());
    }
    // The driver's quote characters, learnt from a name without a dot, which it would split.
    const QString probe = db.driver()->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
    if (probe.size() >= 3 && probe.mid(1, probe.size() - 2) == QLatin1String("x")) {
        link.quoteOpen = probe.left(1);
        link.quoteClose = probe.right(1);
    }
    return {};
}

} // namespace

CADODatabase::OpenPlan CADODatabase::PlanOpen(const QString& connection, const QString& user, const QString& password)
{
    const ConnectionString cs = ConnectionString::parse(connection);
    m_secrets.clear();
    for (const char* key : {"Password", "PWD"}) {
        if (!cs.value(QLatin1String(key)).isEmpty())
            m_secrets << cs.value(QLatin1String(key));
    }
    if (!password.isEmpty())
        m_secrets << password;

    const QString provider = cs.value(QStringLiteral("Provider"));
    const auto is = [&provider](const char* name) {
        return provider.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("PostgreSQL"))
        return PlanPostgres(cs, user, password, m_nConnectionTimeout, m_nCommandTimeout);
    if (is("SQLite"))
        return PlanSqlite(cs);
    if (provider.isEmpty() || is("ODBC") || is("MSDASQL"))
        return PlanOdbc(cs, user, password, m_nConnectionTimeout);
    OpenPlan plan;
    plan.failure = QStringLiteral("Provider \"%1\" is not supported").arg(provider);
    return plan;
}

bool CADODatabase::OpenLink(const QString& connection, const QString& user, const QString& password)
{
    SetAside();
    OpenPlan plan = PlanOpen(connection, user, password);
    m_driver = plan.driver;
    if (!plan.failure.isEmpty()) {
        SetLastError(plan.failure);
        return false;
    }
    // The key only: the value of a pair that is not understood may be a secret.
    for (const QString& key : std::as_const(plan.ignored))
        Report(QStringLiteral("Database: the connection string's pair \"%1\" is ignored").arg(key));

    auto link = std::make_shared<Link>();
    link->name = QStringLiteral("quorvanel-db-%1").arg(g_nextConnection.fetch_add(1));
    link->driver = plan.driver;
    auto failure = std::make_shared<QString>();
    auto thread = std::make_shared<ConnectionThread>();
    // The whole open runs there, the driver's set-up statements after the login included.
    const bool returned = thread->run(
        [link, plan = std::move(plan), failure, commandTimeout = m_nCommandTimeout] {
            *failure = OpenOnThread(*link, plan, commandTimeout);
            if (!failure->isEmpty())
                link->Close();
        },
        std::make_shared<CallLimit>(Milliseconds(m_nConnectionTimeout), CallLimit::Fixed));
    // Closed by its thread once the driver returns.
    if (!returned)
        thread->retire([link] { link->Close(); });
    if (!returned || !failure->isEmpty()) {
        SetLastError(returned ? *failure : kOpenTooLong);
        return false;
    }
    m_thread = std::move(thread);
    m_link = std::move(link);
    m_bConnected = true;
    m_lastError.clear();
    return true;
}

bool CADODatabase::RunOnLink(std::function<void(Link&)> task, const std::shared_ptr<CallLimit>& limit)
{
    if (!m_link)
        return false;
    if (m_thread->run([link = m_link, task = std::move(task)] { task(*link); }, limit))
        return true;
    SetAside();
    return false;
}

std::shared_ptr<CallLimit> CADODatabase::CommandLimit() const
{
    return std::make_shared<CallLimit>(Milliseconds(m_nCommandTimeout), CallLimit::Moving);
}

ReadResult CADODatabase::Read(const SqlQuery& query, RowSink& sink, bool stream)
{
    for (int run = 0;; ++run) {
        // Only the refresh opens a connection that is not open; the loss was logged when it was found.
        if (!m_link)
            return ReadResult::NotOpened;
        bool lost = false;
        const ReadResult result = RunOnce(query, sink, stream, lost);
        // A read runs once more, on a connection opened anew, and only once.
        if (!lost || run > 0) {
            if (lost)
                SetAside();
            return result;
        }
        SetAside();
        if (!Reconnect())
            return result;
        sink.restart();
    }
}

ReadResult CADODatabase::RunOnce(const SqlQuery& query, RowSink& sink, bool stream, bool& lost)
{
    lost = false;
    struct Outcome
    {
        bool started = false;
        Cursor::Failure failure = Cursor::Failure::None;
        QString error;
        bool alive = true;
    };
    auto outcome = std::make_shared<Outcome>();
    const std::shared_ptr<CallLimit> limit = CommandLimit();
    if (const int socket = m_link ? m_link->socket : -1; socket >= 0)
        limit->setMeter([socket] { return TcpBytesReceived(socket).value_or(0); });
    // The sink is only touched while this caller waits (CallLimit::withOwner).
    const bool returned = RunOnLink(
        [query, stream, limit, outcome, &sink](Link& link) {
            bool started = false;
            std::unique_ptr<Cursor> cursor = link.Start(query, stream, *limit, started);
            if (started && limit->withOwner([&] { sink.begin(*cursor); })) {
                bool more = true;
                while (more && cursor->next()) {
                    if (!limit->withOwner([&] { more = sink.row(*cursor); }))
                        more = false;
                }
                cursor->finish();
            }
            // Handed over while the owner waits, so that it learns the statement's failure even when the
            // question after it gets no answer.
            limit->withOwner([&] {
                outcome->started = started;
                outcome->failure = cursor->failure();
                outcome->error = cursor->errorText();
            });
            if (cursor->failure() == Cursor::Failure::Query) {
                const bool alive = cursor->connectionAlive();
                limit->withOwner([&] { outcome->alive = alive; });
            }
        },
        limit);
    if (!returned) {
        if (outcome->failure != Cursor::Failure::None)
            SetLastError(outcome->error);
        SetLastError(kCommandTooLong);
        return ReadResult::Failed;
    }
    if (outcome->failure == Cursor::Failure::None)
        return ReadResult::Done;
    SetLastError(outcome->error);
    const ReadResult failed = outcome->started ? ReadResult::Failed : ReadResult::NotOpened;
    switch (outcome->failure) {
    case Cursor::Failure::Lost:
        lost = true;
        break;
    case Cursor::Failure::Deadline:
        // The rest of the time limit is gone: no second run; the refresh opens the connection again.
        SetAside();
        break;
    default:
        lost = !outcome->alive;
        break;
    }
    return failed;
}

void CADODatabase::SetCommandTimeout(long seconds)
{
    m_nCommandTimeout = seconds;
    if (m_link && m_link->driver == QLatin1String("QODBC")
        && !RunOnLink([seconds](Link& link) { link.ApplyOdbcTimeout(seconds); }, CommandLimit()))
        SetLastError(kCommandTooLong);
}

void CADODatabase::Close()
{
    m_bWanted = false;
    m_bConnected = false;
    SetAside();
}

bool CADODatabase::IsOpen() const
{
    return m_link != nullptr;
}

QString CADODatabase::GetConnectionName() const
{
    return m_link ? m_link->name : QString();
}

void CADODatabase::ApplyTransaction(bool (*step)(Link&))
{
    if (!m_link) {
        SetLastError(kNotOpen);
        throw ComError(m_lastError);
    }
    auto error = std::make_shared<QString>();
    const bool returned = RunOnLink(
        [step, error](Link& link) {
            if (!step(link))
                *error = ErrorText(link.db.lastError());
        },
        CommandLimit());
    if (returned && error->isEmpty())
        return;
    SetLastError(returned ? *error : kCommandTooLong);
    throw ComError(m_lastError);
}

void CADODatabase::BeginTrans()
{
    ApplyTransaction([](Link& link) { return link.db.transaction(); });
}

void CADODatabase::CommitTrans()
{
    ApplyTransaction([](Link& link) { return link.db.commit(); });
}

void CADODatabase::RollbackTrans()
{
    ApplyTransaction([](Link& link) { return link.db.rollback(); });
}

bool CADODatabase::Execute(const QString& sql)
{
    // Not a read: it runs once, whatever happens to the connection.
    if (!m_link)
        return false;
    NoRows sink;
    bool lost = false;
    const ReadResult result = RunOnce(sql, sink, false, lost);
    if (lost)
        SetAside();
    return result == ReadResult::Done;
}

std::unique_ptr<MemoryTable> CADODatabase::ReadSchemaRowset(int schema, const QString& table)
{
    if (!m_link) {
        SetLastError(QStringLiteral("OpenSchema: ") + kNotOpen);
        return nullptr;
    }
    struct Outcome
    {
        std::unique_ptr<MemoryTable> rows;
        QString error;
    };
    auto outcome = std::make_shared<Outcome>();
    const bool returned = RunOnLink(
        [schema, table, outcome](Link& link) {
            if (schema == CADORecordset::schemaTables)
                outcome->rows = ReadTablesRowset(link.db, link.driver, link.hdbc, outcome->error);
            else if (schema == CADORecordset::schemaColumns)
                outcome->rows = ReadColumnsRowset(link.db, link.driver, link.hdbc, table, outcome->error);
            else
                outcome->error = QStringLiteral("Schema %1 is not supported").arg(schema);
        },
        CommandLimit());
    if (!returned) {
        SetLastError(QStringLiteral("OpenSchema: ") + kCommandTooLong);
        return nullptr;
    }
    if (!outcome->rows)
        SetLastError(QStringLiteral("OpenSchema: ") + outcome->error);
    return std::move(outcome->rows);
}

QString CADODatabase::QuoteIdentifier(const QString& name) const
{
    const bool foldsToLower = m_driver == QLatin1String("QPSQL");
    bool plain = !name.isEmpty() && !name.at(0).isDigit();
    for (const QChar c : name) {
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                            || (!foldsToLower && c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!letter && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return name;
    const QString open = m_link ? m_link->quoteOpen : QStringLiteral("\"");
    const QString close = m_link ? m_link->quoteClose : QStringLiteral("\"");
    QString body = name;
    body.replace(close, close + close);
    return open + body + close;
}

void CADODatabase::SetLastError(const QString& text)
{
    m_lastError = Redact(text);
    // One log line for each failure.
    QString line = m_lastError;
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Report(QStringLiteral("Database error: ") + line.simplified());
}

QString CADODatabase::Redact(const QString& text) const
{
    QString clean = text;
    for (const QString& secret : m_secrets) {
        if (!secret.isEmpty())
            clean.replace(secret, QStringLiteral("******"));
    }
    return clean;
}

} // namespace platform::db
