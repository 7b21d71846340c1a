// A cursor over a QtSql query, for the drivers that run in the program's own process (SQLite).
#pragma once

#include "platform/db/Cursor.h"

#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace platform::db {

class QtCursor final : public Cursor
{
public:
    explicit QtCursor(const QSqlDatabase& db);
    ~QtCursor() override;

    bool start(const QString& sql);

    bool next() override;
    Cell cell(int column) const override;
    std::optional<oleauto::COleDateTime> dateTime(int column) const override;
    QVariant value(int column) const override;

private:
    std::unique_ptr<QSqlQuery> m_query;
    QList<QVariant> m_values;             // the current row
    mutable std::vector<QString> m_texts; // cells of m_values that are no strings, as text
};

} // namespace platform::db
