// What each driver is handed from an ADO connection string: mapped keys, quoted values.
#pragma once

#include "platform/db/ConnectionString.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform::db {

// A value of libpq's connection text: in single quotes, with ' and \ escaped by a backslash.
QString QuoteLibpqValue(const QString& value);
// A value of an ODBC connection string: in braces, with '}' doubled, when it holds a character that
// the string's syntax reads; else as it is.
QString QuoteOdbcValue(const QString& value);

struct PostgresConnection
{
    QString host;
    QString port;
    QString database;
    QString user;
    QString password;
    // libpq keywords with their values, unquoted, for the settings without a field of their own.
    QList<QPair<QString, QString>> options;
    // Keys of the pairs that reach no driver and are worth a log line.
    QStringList ignored;

    // Adds the option unless the connection string gave it.
    void addDefault(const QString& key, const QString& value);
    // The options as libpq's connection text ("key='value' ..."); connectTimeout 0 adds none.
    QString optionText(long connectTimeout) const;
};

// Known keys mapped, ADO pairs without meaning here dropped, every other pair ignored.
PostgresConnection MapPostgresConnection(const ConnectionString& cs);

// Every pair but the ADO ones is the driver's, since each ODBC driver has keys of its own; ADO's names
// of the user, password, database and data source become ODBC's.
QString MapOdbcConnection(const ConnectionString& cs);

// SQLite: the file of "Data Source"; the keys of other pairs go to ignored.
QString MapSqliteConnection(const ConnectionString& cs, QStringList& ignored);

} // namespace platform::db
