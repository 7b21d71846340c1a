// The one walk over a query's rows: open, move, end test, close on every way out, failures contained.
#pragma once

#include "platform/db/SqlQuery.h"

#include <QString>

#include <functional>

namespace platform::db {
class CADORecordset;
}

namespace browser {

enum class WalkResult {
    NotOpened, // the query did not run (no connection, SQL error)
    NoRows,    // it ran and gave no row
    Walked,    // each row was handed over, or the visitor stopped the walk
    Failed,    // a database failure (a lost connection) ended the walk
};

// Handed each row from the first one; false stops the walk.
using RowVisitor = std::function<bool(platform::db::CADORecordset& rs)>;
// Runs on the open result before its rows are counted: a filter or a sort.
using ResultPreparer = std::function<void(platform::db::CADORecordset& rs)>;

// Opens query on rs and hands its rows to visit. rs is closed when this returns, whatever happened;
// a database failure raised by rs, visit or prepare ends the walk with Failed.
WalkResult WalkRecordset(platform::db::CADORecordset& rs, const platform::db::SqlQuery& query, const RowVisitor& visit,
                         const ResultPreparer& prepare = {});

// Moves to the first row of an open result and hands each row to visit until the end or until visit
// returns false. Database failures are raised, as the recordset raises them.
void ForEachRow(platform::db::CADORecordset& rs, const RowVisitor& visit);

} // namespace browser
