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

bool LoadUserRegistrations(platform::db::CADODatabase& db, const QString& query,
                           const platform::oleauto::COleDateTime& dateFrom,
                           const platform::oleauto::COleDateTime& timeFrom,
                           const platform::oleauto::COleDateTime& dateTo,
                           const platform::oleauto::COleDateTime& timeTo, const FilterChoices& choices,
                           const UserDbFields& fields, const QString& manualText, RowStore& out)
{
    out.clear();
    platform::db::CADORecordset rs(&db);
    if (!rs.Open(query, platform::db::CADORecordset::openUnknown))
        return false;
    try {
        if (rs.GetRecordCount() == 0)
            return true;
        // Blank names become a single blank in the fetched rows, so the filter can test them;
        // the transaction is rolled back, the database keeps its rows.
        db.BeginTrans();
        rs.MoveFirst();
        while (!rs.IsEOF()) {
            QString name;
            rs.GetFieldValue(fields.name, name, QString());
            if (name.isEmpty() || name == QLatin1String(" ")) {
                rs.Edit();
                rs.SetFieldValue(fields.name, QStringLiteral(" "));
                rs.Update();
            }
            rs.MoveNext();
        }
        rs.SetFilter(BuildUserFilter(dateFrom, timeFrom, dateTo, timeTo, choices, fields));
        db.RollbackTrans();
        rs.SetSort(fields.dateTime);
        if (rs.GetRecordCount() != 0)
            rs.MoveFirst();
        while (!rs.IsEOF()) {
            out.append(BuildUserRow(rs, fields, manualText));
            rs.MoveNext();
        }
    } catch (const platform::db::ComError& error) {
        qCDebug(lcQuorvanel) << "user database walk failed:" << error.Description();
        out.clear();
        return false;
    }
    rs.Close();
    return true;
}

} // namespace browser
