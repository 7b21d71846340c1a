#include "platform/db/ADODatabase.h"

#include "platform/db/ComError.h"
#include "platform/db/ConnectionString.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlQuery>

#include <atomic>

namespace platform::db {

namespace {

std::atomic<int> g_nextConnection{0};

QString errorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

const char* const PostgresKeys[] = {"Provider", "Server", "Port", "Database", "User ID", "Password"};

} // namespace

CADODatabase::CADODatabase()
    : m_connectionName(QStringLiteral("quorvanel-db-%1").arg(g_nextConnection.fetch_add(1)))
{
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
    const bool opened = openWith(m_connection, user, password);
    if (opened)
        m_lastError.clear();
    return opened;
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
    if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QPSQL");
        db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        db.setHostName(cs.value(QStringLiteral("Server")));
        if (cs.contains(QStringLiteral("Port")))
            db.setPort(cs.value(QStringLiteral("Port")).toInt());
        db.setDatabaseName(cs.value(QStringLiteral("Database")));
        db.setUserName(user.isEmpty() ? cs.value(QStringLiteral("User ID")) : user);
        db.setPassword(password.isEmpty() ? cs.value(QStringLiteral("Password")) : password);
        QStringList options;
        for (const auto& [key, value] : cs.pairs()) {
            bool known = false;
            for (const char* k : PostgresKeys)
                known = known || key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
            if (!known)
                options << key + QLatin1Char('=') + value;
        }
        db.setConnectOptions(options.join(QLatin1Char(';')));
    } else if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QSQLITE");
        db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        db.setDatabaseName(cs.value(QStringLiteral("Data Source")));
    } else if (provider.isEmpty() || provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0
               || provider.compare(QLatin1String("MSDASQL"), Qt::CaseInsensitive) == 0) {
        m_driver = QStringLiteral("QODBC");
        cs.remove(QStringLiteral("Provider"));
        db = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        db.setDatabaseName(cs.toString());
        if (!user.isEmpty())
            db.setUserName(user);
        if (!password.isEmpty())
            db.setPassword(password);
    } else {
        m_driver.clear();
        setLastError(QStringLiteral("Provider \"%1\" is not supported").arg(provider));
        return false;
    }

    if (!db.isValid()) {
        setLastError(QStringLiteral("Database driver %1 is not available").arg(m_driver));
        return false;
    }
    if (!db.open()) {
        setLastError(errorText(db.lastError()));
        return false;
    }
    return true;
}

void CADODatabase::Close()
{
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

QSqlDatabase CADODatabase::database() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        return {};
    return QSqlDatabase::database(m_connectionName, false);
}

void CADODatabase::setLastError(const QString& text)
{
    m_lastError = redact(text);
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
