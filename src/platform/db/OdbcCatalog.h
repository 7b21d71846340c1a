// The ODBC drivers and data sources that the driver manager knows.
#pragma once

#include <QStringList>

namespace platform::db {

class OdbcCatalog
{
public:
    // Sorted names; empty when the driver manager cannot be asked.
    static QStringList Drivers();
    static QStringList DataSources();
};

} // namespace platform::db
