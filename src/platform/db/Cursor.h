// A forward-only result read row by row from a driver, on its connection's thread, within the limit of
// the call.
#pragma once

#include "platform/oleauto/OleDateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <string_view>

namespace platform::db {

// The bytes of one cell as the driver handed them, valid until the next move.
struct Cell
{
    enum Encoding { Utf8, Utf16 };

    const char* data = nullptr;
    qsizetype size = 0; // in bytes
    Encoding encoding = Utf8;
    bool null = true;

    std::string_view bytes() const { return {data, static_cast<std::size_t>(size)}; }
    QString toString() const;
};

class Cursor
{
public:
    // How a failure left the connection.
    enum class Failure {
        None,
        Query,    // the statement failed; the connection is fine
        Lost,     // the connection is gone: open it again and the read may run once more
        Deadline, // the command limit passed; the connection counts as lost
    };

    virtual ~Cursor() = default;

    const QStringList& columns() const { return m_columns; }
    // The position of a column, found without regard to case; -1 when the result has none.
    int column(const QString& name) const;
    // True for the columns whose values are dates, times or time stamps.
    bool isDateColumn(int column) const
    {
        return column >= 0 && column < m_dateColumns.size() && m_dateColumns[column];
    }

    // Moves to the next row; false at the end or on a failure (failure() tells which).
    virtual bool next() = 0;
    // The reader wants no more rows: the statement is ended and the connection brought back to rest.
    virtual void finish() {}
    // After a failure of the statement: whether the connection still answers, asked within the limit.
    // Drivers whose failures tell a lost connection apart answer without a question to the server.
    virtual bool connectionAlive() { return true; }

    // Of the current row, as text (TextOfValue). A column outside the result reads as NULL.
    virtual Cell cell(int column) const = 0;
    // A date, time or time stamp column; nullopt for NULL or for any other column.
    virtual std::optional<oleauto::COleDateTime> dateTime(int column) const = 0;
    // The value typed as the program reads it: text, whole number, double, bool, date-time, date, time or
    // bytes; an invalid QVariant for NULL.
    virtual QVariant value(int column) const = 0;

    Failure failure() const { return m_failure; }
    // The driver's text of the failure (may hold what the connection string held: redact it).
    const QString& errorText() const { return m_error; }

protected:
    // Keeps the first failure's text; a later one that leaves the connection in a graver state than a
    // failed statement (a limit passed, the connection lost) still decides what becomes of it.
    void fail(Failure failure, const QString& text);
    // For a cursor that runs its statement again.
    void clearFailure();

    QStringList m_columns;
    QList<bool> m_dateColumns;

private:
    Failure m_failure = Failure::None;
    QString m_error;
};

// A QtSql value of a date, time or date-time type as a date-time; nullopt for any other.
std::optional<oleauto::COleDateTime> DateTimeOfValue(const QVariant& value);

// The cell of a value that a cursor holds; the text of a value that is no string is made in holder.
Cell CellOfValue(const QVariant& value, QString& holder);

// A value as the program reads it as text: empty for NULL, whole numbers in decimal, doubles with 15
// digits, bools as 1 or 0, dates by dateFormat ("%Y-%m-%d %H:%M:%S" when empty).
QString TextOfValue(const QVariant& value, const QString& dateFormat = {});

} // namespace platform::db
