// A database connection over QtSql, opened from a connection string.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace platform::db {

class CADODatabase
{
public:
    CADODatabase();
    ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    // Opens with the connection string (empty: the last one given). A non-empty user or password
    // overrides the string's. Closes an open connection first. False on any failure, no message.
    bool Open(const QString& connection = {}, const QString& user = {}, const QString& password = {});
    void Close();
    bool IsOpen() const;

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

    // The connection; for recordsets of this database.
    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }

    // Sets the last error text with every secret of the connection removed.
    void setLastError(const QString& text);

private:
    bool openWith(const QString& connection, const QString& user, const QString& password);
    QString redact(const QString& text) const;

    QString m_connectionName;
    QString m_connection;
    QString m_driver;
    QString m_lastError;
    QStringList m_secrets;
};

} // namespace platform::db
