// A query whose values may travel apart from its text.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The text as an SQL string literal's contents: every ' doubled.
QString QuoteSqlText(const QString& value);

// The text without the white space it begins with.
QString WithoutLeadingSpace(const QString& text);

// format with each %1 … %9 that has a value replaced by it as it stands, in one pass: a value holding "%2"
// is never filled in again.
QString FillMarks(const QString& format, const QStringList& values);

// format holds %1 … %9 for values[0] … values[8], each inside quotes ('%1') where it is a string; a
// mark beyond the values stays as it is. A driver that takes values apart gets the quoted marks as
// $1 … $9 and the values unchanged; every other driver gets the literal text.
class SqlQuery
{
public:
    SqlQuery() = default;
    // A text without values.
    SqlQuery(const QString& text) : m_format(text) {} // NOLINT: a plain text is a query
    SqlQuery(const QString& format, QStringList values) : m_format(format), m_values(std::move(values)) {}

    const QStringList& values() const { return m_values; }
    bool hasValues() const { return !m_values.isEmpty(); }

    // The values written in, in one pass (a value holding "%2" is never filled in again).
    QString literal() const;
    // The quoted marks as $n; a mark outside quotes is written in as in literal().
    QString parameterized() const;

private:
    QString m_format;
    QStringList m_values;
};

} // namespace platform::db
