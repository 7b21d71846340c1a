// Runs a registration query and builds its rows (the refresh of the first database mode).
#pragma once

#include "browser/core/RowStore.h"

#include <QString>

namespace platform::db {
class CADODatabase;
}

namespace browser {

// Empties out, then fills it with a row for each result row. False when the query does not run or
// a database failure (a lost connection) ends the walk; out is then empty.
bool LoadRegistrations(platform::db::CADODatabase& db, const QString& query, const QString& manualText,
                       RowStore& out);

} // namespace browser
