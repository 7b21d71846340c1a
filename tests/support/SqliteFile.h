// A SQLite file made for a test, and the connection string with which the program opens it.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace testsupport {

// "Provider=SQLite;Data Source=<file>".
inline QString SqliteConnection(const QString& file)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + file;
}

// Runs fill on a connection of its own to file (made when missing); the connection is closed and
// removed afterwards, so that only the program's own connections remain. False when file does not open.
inline bool FillSqlite(const QString& file, const std::function<void(QSqlDatabase&)>& fill)
{
    const QString name = QStringLiteral("testsupport-fill");
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        opened = db.open();
        if (opened)
            fill(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

} // namespace testsupport
