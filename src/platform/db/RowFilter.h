// A recordset filter: "column op value" terms joined with and / or, with parentheses.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::db {

class RowFilter
{
public:
    // False when the text does not parse or names a column that the columns lack.
    bool parse(const QString& text, const QStringList& columns);
    bool matches(const QVariantList& row) const;

    struct Node;

private:
    std::shared_ptr<Node> m_root;
};

} // namespace platform::db
