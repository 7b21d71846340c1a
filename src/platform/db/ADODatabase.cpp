#include "platform/db/ADODatabase.h"

#include "platform/core/Logging.h"
#include "platform/db/ComError.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DriverConnection.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <libpq-fe.h>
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

void PrepareConnectionRegistry()
{
    QSqlDatabase::contains(QString());
}

CADODatabase::CADODatabase()
    : m_connectionName(QStringLiteral("quorvanel-db-%1").arg(g_nextConnection.fetch_add(1)))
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
}

bool CADODatabase::Open(const QString& connection, const QString& user, const QString& password)
{
    Close();
    if (!connection.isEmpty())
        m_connection = connection;
    m_user = user;
    m_password = password;
    return openWith(m_connection, user, password);
}

bool CADODatabase::Reconnect()
{
    // A driver may close a connection that the server ended.
    if (m_bConnected && !IsOpen())
        m_bLost = true;
    if (!m_bLost)
        return IsOpen();
    Close();
    m_bLost = true;  // until an open succeeds, every use tries again
    return openWith(m_connection, m_user, m_password);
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
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);

    QSqlDatabase db;
    QStringList ignored;
    if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QPSQL");
        const PostgresConnection pg = MapPostgresConnection(cs);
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
    m_bConnected = true;
    m_bLost = false;
    m_lastError.clear();
    applyCommandTimeout();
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
        QSqlQuery query(database());
        if (!query.exec(QStringLiteral("set statement_timeout = %1").arg(qint64(seconds) * 1000))) {
            setLastError(errorText(query.lastError()));
            return false;
        }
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

bool CADODatabase::connectionAlive() const
{
    const QSqlDatabase db = database();
    if (m_driver == QLatin1String("QPSQL")) {
        if (void* conn = driverHandle(db, {"PGconn*", "pg_conn*"}))
            return PQstatus(static_cast<PGconn*>(conn)) != CONNECTION_BAD;
    } else if (m_driver == QLatin1String("QODBC")) {
        if (void* hdbc = driverHandle(db, {"void*"})) {
            SQLUINTEGER dead = SQL_CD_FALSE;
            const SQLRETURN rc = SQLGetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
            return !SQL_SUCCEEDED(rc) || dead != SQL_CD_TRUE;
        }
    }
    return true;
}

void CADODatabase::Close()
{
    m_bConnected = false;
    m_bLost = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
}

bool CADODatabase::IsOpen() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        return false;
    return QSqlDatabase::database(m_connectionName, false).isOpen();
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
    if (!IsOpen()) {
        setLastError(QStringLiteral("The connection is not open"));
        return false;
    }
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        setLastError(errorText(query.lastError()));
        return false;
    }
    return true;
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
    return m_driver == QLatin1String("QODBC") ? driverHandle(database(), {"void*"}) : nullptr;
}

QSqlDatabase CADODatabase::database() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        return {};
    return QSqlDatabase::database(m_connectionName, false);
}

void CADODatabase::setLastError(const QString& text)
{
    m_lastError = redact(text);
    if (m_bConnected && (!IsOpen() || !connectionAlive()))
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
