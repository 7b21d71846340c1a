/*
 * Holds what every cursor shares: finding a column by name, keeping the state of a failed read,
 * and turning QtSql values into text, date-times or cells. CellOfValue relies on TextOfValue for
 * any value that is not a string. It keeps that text in the caller's holder, so the cell's bytes
 * stay valid for as long as the holder does. fail and clearFailure maintain the state that
 * failure() and errorText() report.
 */
#include "platform/db/Cursor.h"

#include <QDateTime>

namespace platform::db {

QString Cell::toString() const
{
    if (null)
        return {};
    // size counts bytes, so it is halved to give the character count: 10 bytes give 5 characters.
    if (encoding == Utf16)
        return QString(reinterpret_cast<const QChar*>(data), size / qsizetype(sizeof(QChar)));
    return QString::fromUtf8(data, size);
}

int Cursor::column(const QString& name) const
{
    // When two names differ only in case, the first column wins.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Cell CellOfValue(const QVariant& value, QString& holder)
{
    Cell cell;
    if (value.isNull())
        return cell;
    // A string value is pointed at inside the QVariant itself, so the cell lives only as long as
    // value; any other value is converted with the default date format into holder.
    const QString* text = value.metaType().id() == QMetaType::QString ? static_cast<const QString*>(value.constData())
                                                                      : &(holder = TextOfValue(value));
    cell.null = false;
    cell.encoding = Cell::Utf16;
    cell.data = reinterpret_cast<const char*>(text->constData());
    // A 3-character string gives a size of 6.
    cell.size = text->size() * qsizetype(sizeof(QChar));
    return cell;
}

void Cursor::fail(Failure failure, const QString& text)
{
    // The first text stays. The kind can only move from Query to a graver one: Query then Deadline
    // gives Deadline, but Lost then Deadline stays Lost.
    if (m_failure != Failure::None) {
        if (m_failure == Failure::Query && failure != Failure::Query)
            m_failure = failure;
        return;
    }
    m_failure = failure;
    const QString trimmed = text.trimmed();
    // A blank driver text is replaced so that errorText() is never empty after a failure.
    m_error = trimmed.isEmpty() ? QStringLiteral("Unknown database error") : trimmed;
}

void Cursor::clearFailure()
{
    m_failure = Failure::None;
    m_error.clear();
}

std::optional<oleauto::COleDateTime> DateTimeOfValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return oleauto::COleDateTime(value.toDateTime());
    case QMetaType::QDate:
        // A date becomes the start of that day in local time.
        return oleauto::COleDateTime(value.toDate().startOfDay());
    case QMetaType::QTime: {
        // Only hour, minute and second are set, so milliseconds are dropped.
        oleauto::COleDateTime t;
        const QTime time = value.toTime();
        t.SetTime(time.hour(), time.minute(), time.second());
        return t;
    }
    default:
        return std::nullopt;
    }
}

QString TextOfValue(const QVariant& value, const QString& dateFormat)
{
    if (value.isNull())
        return {};
    const int type = value.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime)
        return DateTimeOfValue(value)
            .value_or(oleauto::COleDateTime())
            .Format(dateFormat.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : dateFormat);
    switch (type) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        // Whole numbers and all other types use QVariant's own conversion to text.
        return value.toString();
    }
}

} // namespace platform::db
