/*
 * Creates a throwaway PostgreSQL database on the local test cluster, loads a schema into it and
 * drops it again on destruction. Two named Qt connections are kept for the object's life: one to
 * the maintenance database "postgres" that creates and drops, and one to the new database that
 * execute() uses. terminateBackends and waitForWaitEvent each open a short-lived side connection
 * under a unique name instead. Any failure leaves its message in m_error with m_ready false, and
 * the destructor removes only what was actually registered.
 */
#include "PgTestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace testsupport {

namespace {

// The connection is registered under name even when open fails, so the caller must still remove it
// by name; error is written only on failure.
QSqlDatabase connect(const QString& name, int port, const QString& database, QString& error,
                     const QString& application = QStringLiteral("pgtest"))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setConnectOptions(QStringLiteral("application_name=") + application);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port);
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(database);
    if (!db.open())
        error = db.lastError().text();
    return db;
}

} // namespace

PgTestDatabase::PgTestDatabase()
{
    // The random 12-character tag keeps connection names and database names of instances running
    // at the same time apart.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    m_admin = QStringLiteral("pgtest-admin-") + tag;
    m_own = QStringLiteral("pgtest-own-") + tag;

    const QString dir = qEnvironmentVariable("QUORVANEL_TEST_PG_DIR");
    QFile env(dir + QStringLiteral("/connection.env"));
    if (dir.isEmpty() || !env.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no test cluster: QUORVANEL_TEST_PG_DIR/connection.env missing");
        return;
    }
    // Only a "port=" line is used; without one the port stays 0 and the connect below fails.
    for (const QByteArray& line : env.readAll().split('\n')) {
        if (line.startsWith("port="))
            m_port = line.mid(5).trimmed().toInt();
    }

    // The program's base name is lowercased and every character outside [a-z0-9_] becomes "_", so
    // it can serve as an unquoted identifier; for example "Net-Tests" gives "net_tests" and then
    // "qt_net_tests_<pid>_<first 6 of tag>".
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    program.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    m_name =
        QStringLiteral("qt_%1_%2_%3").arg(program.left(30)).arg(QCoreApplication::applicationPid()).arg(tag.left(6));

    QSqlDatabase admin = connect(m_admin, m_port, QStringLiteral("postgres"), m_error);
    if (!admin.isOpen())
        return;
    // m_name is already set here, so the destructor's "drop database if exists" also runs when
    // this create fails.
    if (!adminExecute(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(m_name)))
        return;

    QFile schema(QStringLiteral(QUORVANEL_SOURCE_DIR "/tools/demo-db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read schema.sql");
        return;
    }
    QSqlDatabase own = connect(m_own, m_port, m_name, m_error, QStringLiteral("pgtest-own"));
    if (!own.isOpen())
        return;
    // The whole schema file goes to the server in one exec; m_ready becomes true only when that
    // succeeds.
    m_ready = execute(QString::fromUtf8(schema.readAll()));
}

// The own connection is closed before the drop; "with (force)" ends any other session still
// attached to the database.
PgTestDatabase::~PgTestDatabase()
{
    if (QSqlDatabase::contains(m_own)) {
        QSqlDatabase::database(m_own, false).close();
        QSqlDatabase::removeDatabase(m_own);
    }
    if (QSqlDatabase::contains(m_admin)) {
        if (!m_name.isEmpty())
            adminExecute(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        QSqlDatabase::database(m_admin, false).close();
        QSqlDatabase::removeDatabase(m_admin);
    }
}

QString PgTestDatabase::connectionString() const
{
    return QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=%2;User ID=postgres")
        .arg(m_port)
        .arg(m_name);
}

bool PgTestDatabase::execute(const QString& sql)
{
    // database(..., false) takes the connection as it is without reopening it; a closed or missing
    // one makes exec fail and sets m_error.
    QSqlQuery query(QSqlDatabase::database(m_own, false));
    if (!query.exec(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool PgTestDatabase::adminExecute(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(m_admin, false));
    if (!query.exec(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

// A fresh UUID name per call keeps calls from different threads on separate connections; the inner
// scope ends the last handle before removeDatabase, which Qt requires.
void PgTestDatabase::onConnectionOfItsOwn(const std::function<void(QSqlDatabase&)>& body) const
{
    const QString name = QStringLiteral("pgtest-side-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QString error;
        QSqlDatabase db = connect(name, m_port, QStringLiteral("postgres"), error);
        if (db.isOpen())
            body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

int PgTestDatabase::terminateBackends()
{
    // Stays -1 when the side connection does not open or the query fails.
    int count = -1;
    onConnectionOfItsOwn([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // The side session and the helper's own session (by its application_name "pgtest-own") are
        // spared, so execute() keeps working afterwards.
        const QString sql =
            QStringLiteral(
                "select count(pg_terminate_backend(pid)) from pg_stat_activity where datname = '%1' and pid <> "
                "pg_backend_pid() and application_name <> 'pgtest-own'")
                .arg(m_name);
        if (query.exec(sql) && query.next())
            count = query.value(0).toInt();
    });
    return count;
}

bool PgTestDatabase::waitForWaitEvent(const QString& event, int timeoutMs)
{
    bool seen = false;
    onConnectionOfItsOwn([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        const QString sql = QStringLiteral("select count(*) from pg_stat_activity where datname = '%1' and pid <> "
                                           "pg_backend_pid() and wait_event = '%2'")
                                .arg(m_name, event);
        // With timeoutMs 0 the deadline has already expired, so no query runs and false is
        // returned; otherwise the query is repeated every 20 ms.
        const QDeadlineTimer deadline(timeoutMs);
        while (!seen && !deadline.hasExpired()) {
            seen = query.exec(sql) && query.next() && query.value(0).toInt() > 0;
            if (!seen)
                QThread::msleep(20);
        }
    });
    return seen;
}

} // namespace testsupport
