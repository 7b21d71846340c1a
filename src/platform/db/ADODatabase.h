// A database connection over QtSql, opened from a connection string.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace platform::db {

class CADORecordset;

// Makes QtSql's list of connections now, so that it outlives a static database object made after it.
void PrepareConnectionRegistry();

class CADODatabase
{
public:
    // Receives each failure text (passwords removed) and each ignored connection-string pair.
    using ErrorReporter = std::function<void(const QString& text)>;

    static constexpr long DefaultConnectionTimeout = 15;  // seconds, as ADO's ConnectionTimeout
    static constexpr long DefaultCommandTimeout = 30;     // seconds, as ADO's CommandTimeout

    CADODatabase();
    ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    // Installs the reporter for every database from now on; an empty one restores the default, which
    // writes a warning.
    static void SetErrorReporter(ErrorReporter reporter);

    // Opens with the connection string (empty: the last one given). A non-empty user or password
    // overrides the string's. Closes an open connection first. False on any failure, no message.
    bool Open(const QString& connection = {}, const QString& user = {}, const QString& password = {});
    void Close();
    bool IsOpen() const;

    // Seconds; 0 waits without a limit. The connection time-out applies to the next Open, the command
    // time-out at once and to every statement after it.
    void SetConnectionTimeout(long seconds) { m_nConnectionTimeout = seconds; }
    long GetConnectionTimeout() const { return m_nConnectionTimeout; }
    void SetCommandTimeout(long seconds);
    long GetCommandTimeout() const { return m_nCommandTimeout; }

    // Opens the connection again when a failure found it lost; true when it is open.
    bool Reconnect();

    // Raise ComError when the connection refuses.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Runs a statement without a result; false on failure.
    bool Execute(const QString& sql);

    // The last failure's text; never contains a password.
    QString GetLastError() const { return m_lastError; }
    // The driver name chosen by the last Open ("QPSQL", "QSQLITE", "QODBC"), empty before.
    QString GetDriverName() const { return m_driver; }

    // Tables and views of the database, for the schema rowsets.
    QStringList tableNames() const;
    QStringList viewNames() const;
    QStringList systemTableNames() const;
    QStringList columnNames(const QString& table) const;

    // The name as an identifier of this connection's SQL: unchanged when the database reads it as
    // written without quotes (PostgreSQL: lower-case ASCII letters, digits and '_'; others: ASCII
    // letters, digits and '_'), else quoted with the driver's identifier quotes. Nothing is split at dots.
    QString QuoteIdentifier(const QString& name) const;

    QString connectionName() const { return m_connectionName; }

    // Sets the last error text with every secret of the connection removed, and reports it. A failure
    // on a connection that the server has dropped marks it lost, for Reconnect.
    void setLastError(const QString& text);

private:
    friend class CADORecordset;

    QSqlDatabase database() const;
    void* odbcHandle() const;  // the connection's HDBC with QODBC, else null
    bool openWith(const QString& connection, const QString& user, const QString& password);
    bool applyCommandTimeout();
    bool connectionAlive() const;
    QString redact(const QString& text) const;

    QString m_connectionName;
    QString m_connection;
    QString m_user;
    QString m_password;
    QString m_driver;
    QString m_lastError;
    QStringList m_secrets;
    long m_nConnectionTimeout = DefaultConnectionTimeout;
    long m_nCommandTimeout = DefaultCommandTimeout;
    bool m_bConnected = false;  // the last Open succeeded and nothing closed the connection since
    bool m_bLost = false;       // the server ended it: the next query opens it again
};

} // namespace platform::db
