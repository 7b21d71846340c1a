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
class CallLimit;
class ConnectionThread;
class Cursor;
class MemoryTable;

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
    NotOpened, // no connection, or the query did not run
    Done,      // every row was handed over, or the sink ended the read
    Failed,    // a failure ended the rows; those handed over are incomplete
};

// Makes QtSql's list of connections now, so that it outlives a static database object made after it.
void PrepareConnectionRegistry();

class CADODatabase
{
public:
    // Receives each failure text (passwords removed) and each ignored connection-string pair.
    using ErrorReporter = std::function<void(const QString& text)>;

    static constexpr long DefaultConnectionTimeout = 15; // seconds, as ADO's ConnectionTimeout
    static constexpr long DefaultCommandTimeout = 30;    // seconds, as ADO's CommandTimeout

    CADODatabase();
    ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    // Installs the reporter for every database from now on; an empty one restores the default, which
    // writes a warning.
    static void SetErrorReporter(ErrorReporter reporter);

    // Opens with the connection string (empty: the last one given). A non-empty user or password
    // overrides the string's. Closes an open connection first. The whole open, the driver's own set-up
    // statements included, ends within the connection time-out. False on any failure, no message.
    bool Open(const QString& connection = {}, const QString& user = {}, const QString& password = {});
    void Close();
    bool IsOpen() const;

    // Seconds; 0 waits without a limit. The connection time-out bounds each open; the command time-out
    // bounds each wait for the server within a statement: for its first answer and for every pause
    // without new data (a transfer that keeps coming runs to its end).
    void SetConnectionTimeout(long seconds) { m_nConnectionTimeout = seconds; }
    long GetConnectionTimeout() const { return m_nConnectionTimeout; }
    void SetCommandTimeout(long seconds);
    long GetCommandTimeout() const { return m_nCommandTimeout; }

    // For the operator's own request: a connection that a failure found lost, or that did not open, is
    // opened again (within the connection time-out), unless the program closed it. True when open. No
    // other call opens a connection that is not open.
    bool Reconnect();

    // Runs a query and hands its rows to sink as they arrive, within the command time-out. Without an
    // open connection it fails at once. When the connection turns out lost while the query runs, it is
    // opened again at once and the query runs once more. With stream, values of a bounded size come in
    // blocks and every value but a date reads as text. A query with values is planned once per
    // connection where the driver allows. The sink is called on the connection's thread while this
    // caller waits.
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

    // The tables (schemaTables) or columns (schemaColumns, of table when it is not empty) rowset from the
    // driver's catalogue, within the command time-out; null, with the failure recorded, when it cannot
    // be read.
    std::unique_ptr<MemoryTable> ReadSchemaRowset(int schema, const QString& table);

    // The name as an identifier of this connection's SQL: unchanged when the database reads it as
    // written without quotes (PostgreSQL: lower-case ASCII letters, digits and '_'; others: ASCII
    // letters, digits and '_'), else quoted with the driver's identifier quotes. Nothing is split at dots.
    QString QuoteIdentifier(const QString& name) const;

    // The name under which the open connection is known to QtSql; empty when none is open.
    QString GetConnectionName() const;

    // Sets the last error text with every secret of the connection removed, and reports it.
    void SetLastError(const QString& text);

    // Of the connection's thread; public for the opening functions of each provider.
    struct Link;
    struct OpenPlan;

private:
    OpenPlan PlanOpen(const QString& connection, const QString& user, const QString& password);
    bool OpenLink(const QString& connection, const QString& user, const QString& password);
    // Runs task on the connection's thread within limit; false, with the connection set aside, when the
    // limit passed before the task returned.
    bool RunOnLink(std::function<void(Link&)> task, const std::shared_ptr<CallLimit>& limit);
    std::shared_ptr<CallLimit> CommandLimit() const;
    ReadResult RunOnce(const SqlQuery& query, RowSink& sink, bool stream, bool& lost);
    // The open connection goes: closed by its thread once the thread is free (waited for a moment unless
    // a call still runs there). Reconnect opens it again.
    void SetAside();
    // Raises ComError when the step fails or does not end within the command time-out.
    void ApplyTransaction(bool (*step)(Link&));
    QString Redact(const QString& text) const;

    QString m_connection;
    QString m_user;
    QString m_password;
    QString m_driver;
    QString m_lastError;
    QStringList m_secrets;
    long m_nConnectionTimeout = DefaultConnectionTimeout;
    long m_nCommandTimeout = DefaultCommandTimeout;
    std::shared_ptr<ConnectionThread> m_thread; // the open connection's thread, null when none
    std::shared_ptr<Link> m_link;               // the open connection, used on m_thread only
    bool m_bWanted = false;                     // Open was called and Close was not: the refresh may open it again
    bool m_bConnected = false;                  // an open succeeded since the last Open or Close of the program
};

} // namespace platform::db
