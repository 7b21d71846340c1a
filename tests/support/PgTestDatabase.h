// A fresh PostgreSQL database with the Holmbrak schema on the test cluster, dropped at the end.
#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

namespace testsupport {

class PgTestDatabase
{
public:
    // Reads the cluster's connection data from $QUORVANEL_TEST_PG_DIR/connection.env, creates a
    // database named after the test program and process, and loads tools/demo-db/schema.sql.
    PgTestDatabase();
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }

    QString databaseName() const { return m_name; }
    int port() const { return m_port; }
    // "Provider=PostgreSQL;Server=127.0.0.1;Port=...;Database=...;User ID=postgres"
    QString connectionString() const;

    // Runs statements on a connection of the helper's own; false (and error()) on failure.
    bool execute(const QString& sql);
    // Ends every other session of the database, as a lost connection; returns how many.
    int terminateBackends();
    // Waits up to timeoutMs until another session of the database waits in the given wait event of
    // pg_stat_activity ("PgSleep": in pg_sleep); any thread may call this.
    bool waitForWaitEvent(const QString& event, int timeoutMs);

private:
    bool adminExecute(const QString& sql);
    // Runs body on a connection to the maintenance database of its own, so that any thread may call it;
    // not at all when that connection does not open.
    void onConnectionOfItsOwn(const std::function<void(QSqlDatabase&)>& body) const;

    QString m_admin; // connection name to the maintenance database
    QString m_own;   // connection name to the test database
    QString m_name;
    QString m_error;
    int m_port = 0;
    bool m_ready = false;
};

} // namespace testsupport
