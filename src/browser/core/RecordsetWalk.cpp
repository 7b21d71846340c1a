/*
 * Opens a query on a recordset, lets an optional preparer adjust the result, then visits the rows
 * until the visitor returns false, closing the recordset on every way out.
 */
#include "browser/core/RecordsetWalk.h"

#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"

namespace browser {

namespace {

// Closes the recordset on every way out of the walk.
struct CloseOnExit
{
    platform::db::CADORecordset& rs;
    ~CloseOnExit() { rs.Close(); }
};

} // namespace

void ForEachRow(platform::db::CADORecordset& rs, const RowVisitor& visit)
{
    if (rs.GetRecordCount() == 0)
        return;
    rs.MoveFirst();
    while (!rs.IsEOF()) {
        if (!visit(rs))
            return;
        rs.MoveNext();
    }
}

WalkResult WalkRecordset(platform::db::CADORecordset& rs, const platform::db::SqlQuery& query, const RowVisitor& visit,
                         const ResultPreparer& prepare)
{
    const CloseOnExit closer{rs};
    // The closer is already in place, so a failed open still closes the recordset.
    if (!rs.Open(query))
        return WalkResult::NotOpened;
    // Database errors from the preparer or the visits become Failed; other exceptions pass
    // through.
    try {
        if (prepare)
            prepare(rs);
        if (rs.GetRecordCount() == 0)
            return WalkResult::NoRows;
        ForEachRow(rs, visit);
    } catch (const platform::db::ComError&) {
        // The database layer has reported it.
        return WalkResult::Failed;
    }
    return WalkResult::Walked;
}

} // namespace browser
