#include "browser/core/LoadRegistrations.h"

#include "browser/core/RegistrationQuery.h"
#include "platform/core/Logging.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"

namespace browser {

bool LoadRegistrations(platform::db::CADODatabase& db, const QString& query, const QString& manualText,
                       RowStore& out)
{
    out.clear();
    platform::db::CADORecordset rs(&db);
    if (!rs.Open(query, platform::db::CADORecordset::openUnknown))
        return false;
    try {
        const long count = rs.GetRecordCount();
        if (count == 0)
            return true;
        out.reserve(static_cast<std::size_t>(count));
        if (rs.GetRecordCount() != 0)
            rs.MoveFirst();
        while (!rs.IsEOF()) {
            out.append(BuildRow(rs, manualText));
            rs.MoveNext();
        }
    } catch (const platform::db::ComError& error) {
        qCDebug(lcQuorvanel) << "registration walk failed:" << error.Description();
        out.clear();
        return false;
    }
    rs.Close();
    return true;
}

} // namespace browser
