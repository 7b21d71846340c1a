// A database connection over QtSql, opened from a connection string.
#pragma once

#include "platform/db/SqlQuery.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;

namespace platform::db {

class CADORecordset;
class Cursor;
class PgStatements;

// What a read does with its rows.
class RowSink
{
public:
    virtual ~RowSink() = default;
    // The result's columns are known; called once per run of the query.
    virtual void begin(const Cursor& cursor) = 0;
    // One row; false ends the read.
    virtual bool row(const Cursor& cursor) = 0;
    // The read runs again on a connection opened anew: forget the rows of the run before.
    virtual void restart() = 0;
};

enum class ReadResult {
    NotOpened,  // no connection, or the query did not run
    Done,       // every row was handed over, or the sink ended the read
    Failed,     // a failure ended the rows; those handed over are incomplete
};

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

    // Makes sure that the connection is open: one that a failure found lost, or that did not open,
    // is opened again (within the connection time-out), unless the program closed it. True when open.
    bool Reconnect();

    // Runs a query and hands its rows to sink as they arrive, within the command time-out. When the
    // connection turns out lost it is opened again at once and the query runs once more. With stream,
    // values of a bounded size come in blocks and every value but a date reads as text. A query with
    // values is planned once per connection where the driver allows.
    ReadResult Read(const SqlQuery& query, RowSink& sink, bool stream = false);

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
    void* pgHandle() const;    // the connection's PGconn with QPSQL, else null
    bool openWith(const QString& connection, const QString& user, const QString& password);
    bool applyCommandTimeout();
    // Runs sql within the command time-out once; the failure, if any, is recorded and reported.
    ReadResult runOnce(const SqlQuery& query, RowSink& sink, bool stream, bool& lost);
    bool probeAfterFailure();
    void markLost();
    // The connection's handle goes to the work still running on it; a new one is opened under a new name.
    void abandon(std::function<bool()> workDone);
    void closeAbandonedWhenDone();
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
    std::unique_ptr<QSqlDatabase> m_handle;  // the open connection's handle, null when none
    struct Abandoned;
    std::vector<Abandoned> m_abandoned;      // connections a driver call still runs on
    std::unique_ptr<PgStatements> m_statements;  // prepared on the open PostgreSQL connection
    bool m_bWanted = false;     // Open was called and Close was not: a query may open it again
    bool m_bConnected = false;  // an open succeeded since the last Open or Close of the program
    bool m_bLost = false;       // a failure found it gone: the next query opens it again
};

} // namespace platform::db
