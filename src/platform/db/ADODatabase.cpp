#include "platform/db/ADODatabase.h"

#include "platform/core/Logging.h"
#include "platform/db/ComError.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Cursor.h"
#include "platform/db/DriverConnection.h"
#include "platform/db/OdbcCursor.h"
#include "platform/db/PgCursor.h"
#include "platform/db/PqLibrary.h"
#include "platform/db/QtCursor.h"

#include <QDeadlineTimer>

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace platform::db {

namespace {

std::atomic<int> g_nextConnection{0};

QString errorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

QMutex g_reporterLock;
CADODatabase::ErrorReporter g_reporter;

void report(const QString& text)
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

// Whether conn, a PGconn or null, has lost its server.
bool PgConnectionBad(void* conn)
{
    const PqFunctions* pq = conn ? PqLibrary() : nullptr;
    return pq && pq->PQstatus(static_cast<PGconn*>(conn)) == CONNECTION_BAD;
}

// The driver's own connection handle: libpq's PGconn or ODBC's HDBC, by the names the drivers give
// their types; null for any other driver.
void* driverHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid()
        || std::none_of(typeNames.begin(), typeNames.end(),
                        [&handle](const char* name) { return qstrcmp(handle.typeName(), name) == 0; }))
        return nullptr;
    return *static_cast<void* const*>(handle.data());
}

} // namespace

struct CADODatabase::Abandoned
{
    std::unique_ptr<QSqlDatabase> handle;
    QString name;
    std::function<bool()> done;
};

void PrepareConnectionRegistry()
{
    QSqlDatabase::contains(QString());
}

CADODatabase::CADODatabase()
    : m_connectionName(QStringLiteral("quorvanel-db-%1").arg(g_nextConnection.fetch_add(1)))
    , m_statements(std::make_unique<PgStatements>())
{
}

void CADODatabase::SetErrorReporter(ErrorReporter reporter)
{
    const QMutexLocker lock(&g_reporterLock);
    g_reporter = std::move(reporter);
}

CADODatabase::~CADODatabase()
{
    Close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    closeAbandonedWhenDone();
    // A call that never returned keeps its connection to the end of the process.
    for (Abandoned& entry : m_abandoned)
        (void)entry.handle.release();
}

void CADODatabase::abandon(std::function<bool()> workDone)
{
    m_abandoned.push_back({std::move(m_handle), m_connectionName, std::move(workDone)});
    m_connectionName = QStringLiteral("quorvanel-db-%1").arg(g_nextConnection.fetch_add(1));
    m_bLost = true;
}

void CADODatabase::closeAbandonedWhenDone()
{
    std::erase_if(m_abandoned, [](Abandoned& entry) {
        if (!entry.done())
            return false;
        entry.handle->close();
        entry.handle.reset();
        QSqlDatabase::removeDatabase(entry.name);
        return true;
    });
}

bool CADODatabase::Open(const QString& connection, const QString& user, const QString& password)
{
    Close();
    if (!connection.isEmpty())
        m_connection = connection;
    m_user = user;
    m_password = password;
    m_bWanted = true;
    return openWith(m_connection, user, password);
}

bool CADODatabase::Reconnect()
{
    closeAbandonedWhenDone();
    if (IsOpen() && !m_bLost)
        return true;
    // A connection that the program closed, or never opened, stays closed.
    if (!m_bWanted || m_connection.isEmpty())
        return false;
    report(m_bConnected ? QStringLiteral("Database: the connection was lost; opening it again")
                        : QStringLiteral("Database: the connection is not open; opening it again"));
    if (!openWith(m_connection, m_user, m_password))
        return false;
    report(QStringLiteral("Database: the connection is open again"));
    return true;
}

void CADODatabase::markLost()
{
    m_bLost = true;
    // Closed now: a query still running on it is dropped with its socket.
    if (m_handle) {
        m_handle->close();
        m_handle.reset();
    }
}

namespace {

// Takes nothing: for statements without rows.
class NoRows final : public RowSink
{
public:
    void begin(const Cursor&) override {}
    bool row(const Cursor&) override { return true; }
    void restart() override {}
};

} // namespace

ReadResult CADODatabase::Read(const SqlQuery& query, RowSink& sink, bool stream)
{
    for (int run = 0;; ++run) {
        if (!Reconnect())
            return ReadResult::NotOpened;
        bool lost = false;
        const ReadResult result = runOnce(query, sink, stream, lost);
        // A read runs once more, on a connection opened anew, and only once.
        if (!lost || run > 0)
            return result;
        markLost();
        sink.restart();
    }
}

ReadResult CADODatabase::runOnce(const SqlQuery& query, RowSink& sink, bool stream, bool& lost)
{
    lost = false;
    if (!IsOpen()) {
        setLastError(QStringLiteral("The connection is not open"));
        return ReadResult::NotOpened;
    }
    const QDeadlineTimer deadline = m_nCommandTimeout > 0 ? QDeadlineTimer(qint64(m_nCommandTimeout) * 1000)
                                                          : QDeadlineTimer(QDeadlineTimer::Forever);
    std::unique_ptr<Cursor> cursor;
    bool started = false;
    if (void* conn = pgHandle(); conn && PqLibrary()) {
        auto pg = std::make_unique<PgCursor>(conn, deadline);
        started = query.hasValues() ? pg->start(query.parameterized(), query.values(), *m_statements)
                                    : pg->start(query.literal());
        cursor = std::move(pg);
    } else if (void* hdbc = odbcHandle()) {
        auto odbc = std::make_unique<OdbcCursor>(hdbc, deadline);
        started = odbc->start(query.literal(), stream);
        cursor = std::move(odbc);
    } else {
        auto qt = std::make_unique<QtCursor>(*m_handle);
        started = qt->start(query.literal());
        cursor = std::move(qt);
    }
    if (started) {
        sink.begin(*cursor);
        while (cursor->next() && sink.row(*cursor)) {
        }
        if (auto* pg = dynamic_cast<PgCursor*>(cursor.get()))
            pg->finish();
    }
    const Cursor::Failure failure = cursor->failure();
    if (failure == Cursor::Failure::None)
        return ReadResult::Done;
    setLastError(cursor->errorText());
    if (auto* odbc = dynamic_cast<OdbcCursor*>(cursor.get())) {
        if (auto done = odbc->abandonedWorkDone()) {
            abandon(std::move(done));
            return started ? ReadResult::Failed : ReadResult::NotOpened;
        }
    }
    cursor.reset();
    switch (failure) {
    case Cursor::Failure::Lost:
        lost = true;
        break;
    case Cursor::Failure::Deadline:
        // The rest of the time limit is gone: no second run, the connection is opened at the next use.
        markLost();
        break;
    default:
        lost = !probeAfterFailure();
        break;
    }
    return started ? ReadResult::Failed : ReadResult::NotOpened;
}

// A driver whose failure texts do not tell a lost connection: a cheap statement does.
bool CADODatabase::probeAfterFailure()
{
    void* hdbc = odbcHandle();
    if (!hdbc)
        return !PgConnectionBad(pgHandle());
    const long seconds = m_nCommandTimeout > 0 ? qMin<long>(m_nCommandTimeout, 5) : 5;
    return OdbcCursor::probe(hdbc, int(seconds));
}

bool CADODatabase::openWith(const QString& connection, const QString& user, const QString& password)
{
    ConnectionString cs = ConnectionString::parse(connection);
    m_secrets.clear();
    for (const char* key : {"Password", "PWD"}) {
        if (!cs.value(QLatin1String(key)).isEmpty())
            m_secrets << cs.value(QLatin1String(key));
    }
    if (!password.isEmpty())
        m_secrets << password;

    const QString provider = cs.value(QStringLiteral("Provider"));
    if (m_handle) {
        m_handle->close();
        m_handle.reset();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);

    QSqlDatabase db;
    QStringList ignored;
    if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QPSQL");
        PostgresConnection pg = MapPostgresConnection(cs);
        // A server that stops answering, or a network that goes, ends the connection within the limits.
        const long commandMs = m_nCommandTimeout > 0 ? m_nCommandTimeout * 1000 : DefaultCommandTimeout * 1000;
        pg.addDefault(QStringLiteral("keepalives"), QStringLiteral("1"));
        pg.addDefault(QStringLiteral("keepalives_idle"), QStringLiteral("10"));
        pg.addDefault(QStringLiteral("keepalives_interval"), QStringLiteral("5"));
        pg.addDefault(QStringLiteral("keepalives_count"), QStringLiteral("3"));
        pg.addDefault(QStringLiteral("tcp_user_timeout"), QString::number(commandMs));
        ignored = pg.ignored;
        db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        // The driver quotes these four itself.
        db.setHostName(pg.host);
        if (!pg.port.isEmpty())
            db.setPort(pg.port.toInt());
        db.setDatabaseName(pg.database);
        db.setUserName(user.isEmpty() ? pg.user : user);
        db.setPassword(password.isEmpty() ? pg.password : password);
        db.setConnectOptions(pg.optionText(m_nConnectionTimeout));
    } else if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QSQLITE");
        db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        db.setDatabaseName(MapSqliteConnection(cs, ignored));
    } else if (provider.isEmpty() || provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0
               || provider.compare(QLatin1String("MSDASQL"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QODBC");
        db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        db.setDatabaseName(MapOdbcConnection(cs));
        if (!user.isEmpty())
            db.setUserName(user);
        if (!password.isEmpty())
            db.setPassword(password);
        // The login time-out goes with the open; the command time-out is set on the open connection.
        if (m_nConnectionTimeout > 0)
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_nConnectionTimeout));
    } else {
        m_driver.clear();
        setLastError(QStringLiteral("Provider \"%1\" is not supported").arg(provider));
        return false;
    }
    // The key only: the value of a pair that is not understood may be a secret.
    for (const QString& key : ignored)
        report(QStringLiteral("Database: the connection string's pair \"%1\" is ignored").arg(key));

    if (!db.isValid()) {
        setLastError(QStringLiteral("Database driver %1 is not available").arg(m_driver));
        return false;
    }
    if (!db.open()) {
        setLastError(errorText(db.lastError()));
        return false;
    }
    m_handle = std::make_unique<QSqlDatabase>(db);
    m_statements->clear();
    m_bConnected = true;
    m_bLost = false;
    m_lastError.clear();
    applyCommandTimeout();
    // Qt's driver asks for bytea's escape form, up to four characters a byte; the hex form is two and
    // reads in one pass.
    if (m_driver == QLatin1String("QPSQL"))
        Execute(QStringLiteral("set bytea_output = hex"));
    return true;
}

void CADODatabase::SetCommandTimeout(long seconds)
{
    m_nCommandTimeout = seconds;
    if (IsOpen())
        applyCommandTimeout();
}

bool CADODatabase::applyCommandTimeout()
{
    const long seconds = m_nCommandTimeout > 0 ? m_nCommandTimeout : 0;
    if (m_driver == QLatin1String("QPSQL")) {
        // Milliseconds; 0 is no limit. The server ends the statement, the connection stays usable.
        return Execute(QStringLiteral("set statement_timeout = %1").arg(qint64(seconds) * 1000));
    } else if (m_driver == QLatin1String("QODBC")) {
        if (void* hdbc = driverHandle(database(), {"void*"})) {
            // The request time-out of the connection, else the query time-out as the default of its
            // statements; a driver that takes neither runs without a limit.
            const auto value = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds));
            if (!SQL_SUCCEEDED(SQLSetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_CONNECTION_TIMEOUT, value, 0))
                && !SQL_SUCCEEDED(SQLSetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_QUERY_TIMEOUT, value, 0))) {
                qCDebug(lcQuorvanel) << "the ODBC driver takes no command time-out";
                return false;
            }
        }
    }
    return true;
}

void CADODatabase::Close()
{
    m_bWanted = false;
    m_bConnected = false;
    m_bLost = false;
    if (m_handle) {
        m_handle->close();
        m_handle.reset();
    }
}

bool CADODatabase::IsOpen() const
{
    return m_handle && m_handle->isOpen();
}

void CADODatabase::BeginTrans()
{
    QSqlDatabase db = database();
    if (!db.isOpen() || !db.transaction()) {
        setLastError(db.isOpen() ? errorText(db.lastError()) : QStringLiteral("The connection is not open"));
        throw ComError(m_lastError);
    }
}

void CADODatabase::CommitTrans()
{
    QSqlDatabase db = database();
    if (!db.isOpen() || !db.commit()) {
        setLastError(db.isOpen() ? errorText(db.lastError()) : QStringLiteral("The connection is not open"));
        throw ComError(m_lastError);
    }
}

void CADODatabase::RollbackTrans()
{
    QSqlDatabase db = database();
    if (!db.isOpen() || !db.rollback()) {
        setLastError(db.isOpen() ? errorText(db.lastError()) : QStringLiteral("The connection is not open"));
        throw ComError(m_lastError);
    }
}

bool CADODatabase::Execute(const QString& sql)
{
    // Not a read: it runs once, whatever happens to the connection.
    NoRows sink;
    bool lost = false;
    const ReadResult result = runOnce(sql, sink, false, lost);
    if (lost)
        markLost();
    return result == ReadResult::Done;
}

QStringList CADODatabase::tableNames() const
{
    return IsOpen() ? database().tables(QSql::Tables) : QStringList();
}

QStringList CADODatabase::viewNames() const
{
    return IsOpen() ? database().tables(QSql::Views) : QStringList();
}

QStringList CADODatabase::systemTableNames() const
{
    return IsOpen() ? database().tables(QSql::SystemTables) : QStringList();
}

QStringList CADODatabase::columnNames(const QString& table) const
{
    QStringList names;
    if (!IsOpen())
        return names;
    const QSqlRecord record = database().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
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
    // The driver's quote characters, learnt from a name without a dot, which it would split.
    QString open = QStringLiteral("\"");
    QString close = open;
    const QSqlDatabase db = database();
    if (db.isValid() && db.driver()) {
        const QString probe = db.driver()->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
        if (probe.size() >= 3 && probe.mid(1, probe.size() - 2) == QLatin1String("x")) {
            open = probe.left(1);
            close = probe.right(1);
        }
    }
    QString body = name;
    body.replace(close, close + close);
    return open + body + close;
}

void* CADODatabase::odbcHandle() const
{
    return m_handle && m_driver == QLatin1String("QODBC") ? driverHandle(*m_handle, {"void*"}) : nullptr;
}

void* CADODatabase::pgHandle() const
{
    return m_handle && m_driver == QLatin1String("QPSQL") ? driverHandle(*m_handle, {"PGconn*", "pg_conn*"}) : nullptr;
}

QSqlDatabase CADODatabase::database() const
{
    return m_handle ? *m_handle : QSqlDatabase();
}

void CADODatabase::setLastError(const QString& text)
{
    m_lastError = redact(text);
    if (PgConnectionBad(pgHandle()))
        m_bLost = true;
    // One log line for each failure.
    QString line = m_lastError;
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    report(QStringLiteral("Database error: ") + line.simplified());
}

QString CADODatabase::redact(const QString& text) const
{
    QString clean = text;
    for (const QString& secret : m_secrets) {
        if (!secret.isEmpty())
            clean.replace(secret, QStringLiteral("******"));
    }
    return clean;
}

} // namespace platform::db
