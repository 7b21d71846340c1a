// Runs a registration query and builds its rows (the refresh of the first database mode).
#pragma once

#include "browser/core/FilterChoices.h"
#include "browser/core/RowStore.h"
#include "browser/core/UserDbFields.h"
#include "platform/oleauto/OleDateTime.h"

#include <QString>

namespace platform::db {
class CADODatabase;
}

namespace browser {

// Empties out, then fills it with a row for each result row. False when the query does not run or
// a database failure (a lost connection) ends the walk; out is then empty.
bool LoadRegistrations(platform::db::CADODatabase& db, const QString& query, const QString& manualText, RowStore& out);

// The same for the second database mode: the user's query, its blank names set to one blank inside a
// rolled-back transaction, the filter of the range and the choices applied to the fetched rows, sorted
// by the time column. A filter that cannot be applied (a column that the result lacks, a name that
// does not parse) leaves out empty and gives false; the transaction is rolled back on every way out.
bool LoadUserRegistrations(platform::db::CADODatabase& db, const QString& query,
                           const platform::oleauto::COleDateTime& dateFrom,
                           const platform::oleauto::COleDateTime& timeFrom,
                           const platform::oleauto::COleDateTime& dateTo, const platform::oleauto::COleDateTime& timeTo,
                           const FilterChoices& choices, const UserDbFields& fields, const QString& manualText,
                           RowStore& out);

} // namespace browser
