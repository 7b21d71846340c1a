// Direct reads of a QPSQL result's cells, for the columns whose conversion by the driver is slow.
#pragma once

#include "platform/oleauto/OleDateTime.h"

#include <QString>

#include <optional>

class QSqlQuery;

namespace platform::db {

class PgRawResult
{
public:
    // Null when the query does not run on QPSQL or hands out no result.
    static std::optional<PgRawResult> of(const QSqlQuery& query);

    bool isNull(int row, int column) const;
    // The cell as the server writes it (UTF-8); empty for NULL.
    QString text(int row, int column) const;
    // A timestamp, date or time text as the server writes it; nullopt for any other form.
    std::optional<oleauto::COleDateTime> dateTime(int row, int column) const;

private:
    explicit PgRawResult(const void* result) : m_result(result) {}

    const void* m_result;  // the driver's PGresult, owned by the query
};

} // namespace platform::db
