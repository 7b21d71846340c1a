#include "browser/core/LoadRegistrations.h"

#include "browser/core/RecordsetWalk.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"

namespace browser {

namespace {

// The second mode's transaction on the shared connection: rolled back on every way out. A connection
// that refuses to begin one is used without: the edits stay in the fetched rows, never in the database.
class UserTransaction
{
public:
    explicit UserTransaction(platform::db::CADODatabase& db) : m_db(db)
    {
        try {
            m_db.BeginTrans();
            m_active = true;
        } catch (const platform::db::ComError&) {
            // Logged by the database layer.
        }
    }
    ~UserTransaction()
    {
        if (!m_active)
            return;
        try {
            m_db.RollbackTrans();
        } catch (const platform::db::ComError&) {
            // Logged by the database layer; the rows are read already.
        }
    }
    UserTransaction(const UserTransaction&) = delete;
    UserTransaction& operator=(const UserTransaction&) = delete;

private:
    platform::db::CADODatabase& m_db;
    bool m_active = false;
};

} // namespace

bool LoadRegistrations(platform::db::CADODatabase& db, const QString& query, const QString& manualText,
                       RowStore& out)
{
    out.clear();
    platform::db::CADORecordset rs(&db);
    const WalkResult result = WalkRecordset(rs, query, [&out, &manualText](platform::db::CADORecordset& row) {
        if (out.empty())
            out.reserve(static_cast<std::size_t>(row.GetRecordCount()));
        out.append(BuildRow(row, manualText));
        return true;
    });
    if (result == WalkResult::Failed)
        out.clear();
    return result == WalkResult::Walked || result == WalkResult::NoRows;
}

bool LoadUserRegistrations(platform::db::CADODatabase& db, const QString& query,
                           const platform::oleauto::COleDateTime& dateFrom,
                           const platform::oleauto::COleDateTime& timeFrom,
                           const platform::oleauto::COleDateTime& dateTo,
                           const platform::oleauto::COleDateTime& timeTo, const FilterChoices& choices,
                           const UserDbFields& fields, const QString& manualText, RowStore& out)
{
    out.clear();
    using platform::db::CADORecordset;
    // Blank names become a single blank in the fetched rows, so the filter can test them; the
    // transaction is rolled back, the database keeps its rows.
    const auto prepare = [&](CADORecordset& rs) {
        if (rs.GetRecordCount() == 0)
            return;
        {
            const UserTransaction transaction(db);
            ForEachRow(rs, [&fields](CADORecordset& row) {
                QString name;
                row.GetFieldValue(fields.name, name, QString());
                if (name.isEmpty() || name == QLatin1String(" ")) {
                    row.Edit();
                    row.SetFieldValue(fields.name, QStringLiteral(" "));
                    row.Update();
                }
                return true;
            });
            // A filter that cannot be applied lists nothing rather than every row; the layer has logged why.
            if (!rs.SetFilter(BuildUserFilter(dateFrom, timeFrom, dateTo, timeTo, choices, fields)))
                throw platform::db::ComError(QStringLiteral("The filter of the user database cannot be applied"));
        }
        rs.SetSort(fields.dateTime);
    };
    platform::db::CADORecordset rs(&db);
    const WalkResult result = WalkRecordset(
        rs, query,
        [&](CADORecordset& row) {
            out.append(BuildUserRow(row, fields, manualText));
            return true;
        },
        prepare);
    if (result == WalkResult::Failed)
        out.clear();
    return result == WalkResult::Walked || result == WalkResult::NoRows;
}

} // namespace browser
