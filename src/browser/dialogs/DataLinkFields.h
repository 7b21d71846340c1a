// The fields of the Data Link dialog, read from and written back into a connection string.
#pragma once

#include "platform/db/ConnectionString.h"

#include <QString>

namespace browser {

class DataLinkFields
{
public:
    enum Provider { Unknown = -1, PostgreSQL = 0, SQLite = 1, ODBC = 2 };

    // Unknown for a provider the program cannot open, or a non-empty text without any pair.
    static DataLinkFields fromString(const QString& text);
    // A new data source: PostgreSQL on this computer.
    static DataLinkFields newSource();

    // The string with the fields set; pairs the fields do not cover are kept in their places.
    // An unknown provider gives the original text unchanged.
    QString toString() const;

    Provider provider = PostgreSQL;
    QString server;
    QString port;
    QString database; // PostgreSQL and ODBC database name; SQLite file
    QString user;
    QString password;
    QString dsn;      // ODBC
    QString driver;   // ODBC
    QString original; // the text read

private:
    platform::db::ConnectionString m_pairs;
};

} // namespace browser
