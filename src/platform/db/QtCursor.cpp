/*
 * Wraps a forward-only QSqlQuery as a Cursor. start() runs the statement and records each column's
 * name and whether its type is a date, time or date-time. next() copies the current row into
 * m_values, and the accessors read from that copy. Failures from exec or from fetching go to
 * fail(), after which next() returns false.
 */
#include "platform/db/QtCursor.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform::db {

namespace {

bool isDateType(int type)
{
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

} // namespace

QtCursor::QtCursor(const QSqlDatabase& db) : m_query(std::make_unique<QSqlQuery>(db))
{
    // Forward-only lets the driver drop rows already read instead of keeping them for moves
    // backward.
    m_query->setForwardOnly(true);
}

QtCursor::~QtCursor() = default;

bool QtCursor::start(const QString& sql)
{
    if (!m_query->exec(sql)) {
        fail(Failure::Query, m_query->lastError().text());
        return false;
    }
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i) {
        m_columns << record.fieldName(i);
        m_dateColumns << isDateType(record.field(i).metaType().id());
    }
    return true;
}

bool QtCursor::next()
{
    m_values.clear();
    // A statement that is no select has no rows, so next() ends at once.
    if (failure() != Failure::None || !m_query->isSelect())
        return false;
    if (!m_query->next()) {
        // QSqlQuery::next() returns false both at the end and on an error; only a valid lastError
        // marks a failure.
        if (m_query->lastError().isValid())
            fail(Failure::Query, m_query->lastError().text());
        return false;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        m_values << m_query->value(i);
    // Sized to the column count so that cell() can index it for any column it accepts.
    m_texts.resize(std::size_t(m_columns.size()));
    return true;
}

Cell QtCursor::cell(int column) const
{
    // Before the first next() and after the last row m_values is empty, so every column gives an
    // empty Cell.
    if (column < 0 || column >= m_values.size())
        return {};
    return CellOfValue(m_values.at(column), m_texts[std::size_t(column)]);
}

std::optional<oleauto::COleDateTime> QtCursor::dateTime(int column) const
{
    return DateTimeOfValue(value(column));
}

QVariant QtCursor::value(int column) const
{
    return column >= 0 && column < m_values.size() ? m_values.at(column) : QVariant();
}

} // namespace platform::db
