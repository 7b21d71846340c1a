/*
 * Runs one SQL text on an ODBC connection and reads its result set row by row. start allocates a
 * statement, executes it and describes the columns; with blocks it tries bindBlocks, which binds
 * every column to arrays so one SQLFetch brings many rows, and otherwise readRow fetches a single
 * row and reads each cell with SQLGetData. next, cell, dateTime and value read from whichever of
 * the two holds the current row. The statement handle is shared with the call limit's cancel
 * through OdbcStatementHandle, whose lock keeps a cancel from another thread and the release here
 * apart. Diagnostics become a failure kind by their SQLSTATE.
 */
#include "platform/db/OdbcCursor.h"

#include "platform/db/ConnectionThread.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <type_traits>

namespace platform::db {

static_assert(sizeof(SQLWCHAR) == sizeof(QChar), "the driver manager's wide characters are UTF-16");
// m_fetched, an unsigned long, is handed to the driver as its SQLULEN count of rows fetched, and
// the header keeps the statement as void*; both rely on these types.
static_assert(std::is_same_v<SQLULEN, unsigned long> && std::is_same_v<SQLHSTMT, void*>, "the header's types");

namespace {

// A text column of more than 8190 characters, or a number whose precision passes 8187, makes
// bindBlocks refuse, and the whole result is then read cell by cell.
constexpr SQLLEN kLongestBoundText = 8190;     // characters; longer columns are read cell by cell
constexpr std::chrono::seconds kProbeLimit{5}; // for the question whether the connection answers
// Divided by the bytes of one row and held between 1 and kMostBlockRows, it gives the rows each
// fetch brings.
constexpr std::size_t kBlockBytes = 4 << 20;   // the bound buffers of one block
constexpr unsigned long kMostBlockRows = 1024;

bool isTextType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

bool isBinaryType(SQLSMALLINT type)
{
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

bool isDateType(SQLSMALLINT type)
{
    return type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TYPE_TIMESTAMP || type == SQL_DATE
           || type == SQL_TIME || type == SQL_TIMESTAMP;
}

// length counts UTF-16 units, not bytes, so the text need not end in a null.
QString fromWide(const SQLWCHAR* text, SQLSMALLINT length)
{
    return QString(reinterpret_cast<const QChar*>(text), length);
}

// SetDateTime's result goes to ok, so an impossible date such as month 13 reads as no value; the
// fraction of a second is dropped.
oleauto::COleDateTime fromTimestamp(const SQL_TIMESTAMP_STRUCT& t, bool& ok)
{
    oleauto::COleDateTime value;
    ok = value.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return value;
}

} // namespace

// A column as SQLDescribeCol reports it and, once bound, the C type of its buffer, the bytes of
// one row's element, and the block's buffer and indicators with m_blockRows entries each.
struct OdbcColumn
{
    SQLSMALLINT sqlType = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN elementBytes = 0;
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
};

// The statement's handle and the cancel of its calls, which may come from another thread at any time:
// a cancel never reaches a handle that has been freed, nor one of another statement.
class OdbcStatementHandle
{
public:
    explicit OdbcStatementHandle(SQLHSTMT handle) : m_hstmt(handle) {}
    ~OdbcStatementHandle() { release(); }
    OdbcStatementHandle(const OdbcStatementHandle&) = delete;
    OdbcStatementHandle& operator=(const OdbcStatementHandle&) = delete;

    SQLHSTMT get() const { return m_hstmt; }
    bool cancelled() const { return m_cancelled; }
    // From any thread, while the statement's own thread is in a call.
    void cancel()
    {
        // The lock keeps release from freeing the handle while SQLCancel is still using it.
        const std::lock_guard guard(m_lock);
        if (!m_hstmt)
            return;
        // Set before SQLCancel, so failureOfState can tell that the error the cancelled call
        // returns came from this cancel.
        m_cancelled = true;
        SQLCancel(m_hstmt);
    }
    // The statement's calls are over: the handle is freed (while its connection is surely open) and a
    // cancel still to come does nothing. Waits for a cancel in progress.
    void release()
    {
        const std::lock_guard guard(m_lock);
        if (!m_hstmt)
            return;
        // Closes any open result on the statement before the handle itself is freed.
        SQLFreeStmt(m_hstmt, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = nullptr;
    }

private:
    std::mutex m_lock;
    SQLHSTMT m_hstmt; // null once released; under m_lock for a cancel
    std::atomic<bool> m_cancelled{false};
};

// Joins up to four diagnostic records of the handle into one text, each message trimmed and
// followed by its SQLSTATE; only the first record's state sets m_sqlState and the failure kind.
// With no record at all the text names the step, e.g. "SQLFetch failed".
void OdbcCursor::failFrom(short handleType, void* handle, const char* step)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    QString text;
    QString firstState;
    for (SQLSMALLINT record = 1; record <= 4; ++record) {
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &native, message,
                                          SQLSMALLINT(std::size(message)), &length)))
            break;
        // A SQLSTATE has five characters; the buffer's sixth holds the terminator.
        const QString stateText = fromWide(state, 5);
        if (firstState.isEmpty())
            firstState = stateText;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // length is the message's full length and may pass the buffer: a 2000-character message is
        // cut to the 1023 characters before the terminator.
        text += fromWide(message, qMin<SQLSMALLINT>(length, SQLSMALLINT(std::size(message) - 1))).trimmed()
                + QStringLiteral(" (%1)").arg(stateText);
    }
    if (text.isEmpty())
        text = QStringLiteral("%1 failed").arg(QLatin1String(step));
    m_sqlState = firstState;
    const Failure failure = failureOfState(firstState);
    // A time-out keeps the driver's text behind the same words failPastLimit uses.
    fail(failure, failure == Failure::Deadline
                      ? QStringLiteral("The command did not end within its time limit: ") + text
                      : text);
}

OdbcCursor::OdbcCursor(void* hdbc, CallLimit& limit) : m_hdbc(hdbc), m_limit(limit)
{
}

OdbcCursor::~OdbcCursor()
{
    // Freed here, on the connection's thread, while the connection is open; a cancel that comes later
    // finds nothing to cancel.
    if (m_statement)
        m_statement->release();
}

bool OdbcCursor::start(const QString& sql, bool blocks)
{
    SQLHSTMT statement = nullptr;
    // With no statement yet, the diagnostics are read from the connection handle.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(m_hdbc), &statement))) {
        failFrom(SQL_HANDLE_DBC, m_hdbc, "SQLAllocHandle");
        return false;
    }
    // Shared with the limit's cancel before the driver is first called on it, so a cancel once the
    // limit passes reaches this statement.
    useStatement(statement);
    // A limit already passed fails here without executing anything.
    if (m_limit.expired()) {
        failPastLimit();
        return false;
    }
    // The QString's UTF-16 goes to the driver as it is, with its length in characters; the cast
    // only drops const, which ODBC's signature lacks.
    const SQLRETURN rc = SQLExecDirectW(m_hstmt, reinterpret_cast<SQLWCHAR*>(const_cast<QChar*>(sql.constData())),
                                        SQLINTEGER(sql.size()));
    // Every driver call that returns moves the limit on, whatever it returned.
    m_limit.progress();
    // SQL_NO_DATA, as for an UPDATE that touched no row, is no failure.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLExecDirect");
        return false;
    }
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_hstmt, &count))) {
        failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLNumResultCols");
        return false;
    }
    m_columnInfo.resize(size_t(count));
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(count); ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
        OdbcColumn& column = m_columnInfo[i];
        if (!SQL_SUCCEEDED(SQLDescribeColW(m_hstmt, SQLUSMALLINT(i + 1), name, SQLSMALLINT(std::size(name)),
                                           &nameLength, &column.sqlType, &column.size, &digits, &nullable))) {
            failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLDescribeCol");
            return false;
        }
        // nameLength may pass the buffer for a long name, so it is held to 255 characters.
        m_columns << fromWide(name, qMin<SQLSMALLINT>(nameLength, SQLSMALLINT(std::size(name) - 1)));
        m_dateColumns << isDateType(column.sqlType);
    }
    // No result columns means a statement without rows, so next returns false at once.
    if (count == 0)
        m_atEnd = true;
    else if (blocks)
        m_blocks = bindBlocks();
    // A false from bindBlocks is no failure: the cursor then reads cell by cell.
    return failure() == Failure::None;
}

// Binds every column to buffers of a block of rows; false (nothing bound) when a column is too long.
bool OdbcCursor::bindBlocks()
{
    std::size_t rowBytes = 0;
    for (OdbcColumn& column : m_columnInfo) {
        // Date and time columns bind as ODBC's structs, which dateTime reads straight from the
        // buffer.
        if (column.sqlType == SQL_TYPE_TIMESTAMP || column.sqlType == SQL_TIMESTAMP) {
            column.cType = SQL_C_TYPE_TIMESTAMP;
            column.elementBytes = sizeof(SQL_TIMESTAMP_STRUCT);
        } else if (column.sqlType == SQL_TYPE_DATE || column.sqlType == SQL_DATE) {
            column.cType = SQL_C_TYPE_DATE;
            column.elementBytes = sizeof(SQL_DATE_STRUCT);
        } else if (column.sqlType == SQL_TYPE_TIME || column.sqlType == SQL_TIME) {
            column.cType = SQL_C_TYPE_TIME;
            column.elementBytes = sizeof(SQL_TIME_STRUCT);
        } else if (isBinaryType(column.sqlType)) {
            // Bytes get no bounded element here, so one binary column leaves the whole result to
            // readRow.
            return false;
        } else {
            // Texts, and numbers as the driver writes them; the size of a number is its precision.
            const SQLLEN characters =
                isTextType(column.sqlType) ? SQLLEN(column.size) : SQLLEN(qMax<SQLULEN>(column.size, 40)) + 3;
            // Worked numbers: a VARCHAR(50) binds 51 UTF-16 units, 102 bytes with the terminator;
            // a number of precision 10 gets max(10, 40) + 3 = 43 characters, 88 bytes. A size of 0
            // or above kLongestBoundText refuses, and nothing is bound yet at this point.
            if (characters <= 0 || characters > kLongestBoundText)
                return false;
            column.cType = SQL_C_WCHAR;
            column.elementBytes = (characters + 1) * SQLLEN(sizeof(SQLWCHAR));
        }
        // Each row of a column also costs one SQLLEN indicator.
        rowBytes += std::size_t(column.elementBytes) + sizeof(SQLLEN);
    }
    // Example with an 8-byte SQLLEN: two columns of 102 + 8 bytes make 220 bytes a row, and
    // 4194304 / 220 = 19065 is held to 1024 rows; a row of 10000 bytes gives 419.
    m_blockRows = qBound<unsigned long>(1, kBlockBytes / qMax<std::size_t>(rowBytes, 1), kMostBlockRows);
    // Column-wise binding: each buffer is an array of m_blockRows elements, and the driver writes
    // the rows each fetch brought into m_fetched.
    if (!SQL_SUCCEEDED(
            SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(
            SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(m_blockRows)), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0))) {
        // A driver without block cursors: one row at a time, cells read in turn.
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        return false;
    }
    for (std::size_t i = 0; i < m_columnInfo.size(); ++i) {
        OdbcColumn& column = m_columnInfo[i];
        column.buffer.assign(std::size_t(column.elementBytes) * m_blockRows, 0);
        // Indicators start as NULL, so a slot the driver never writes reads as NULL.
        column.indicators.assign(m_blockRows, SQL_NULL_DATA);
        if (!SQL_SUCCEEDED(SQLBindCol(m_hstmt, SQLUSMALLINT(i + 1), column.cType, column.buffer.data(),
                                      column.elementBytes, column.indicators.data()))) {
            // Unbinds the columns bound so far and goes back to one row per fetch, so no column
            // stays bound when readRow takes over.
            SQLFreeStmt(m_hstmt, SQL_UNBIND);
            SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
            SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
            return false;
        }
    }
    return true;
}

void OdbcCursor::failPastLimit()
{
    fail(Failure::Deadline, QStringLiteral("The command did not end within its time limit"));
}

bool OdbcCursor::fetch()
{
    // A read past its limit fails at once: no further call of the driver.
    if (m_limit.expired()) {
        failPastLimit();
        return false;
    }
    const SQLRETURN rc = SQLFetch(m_hstmt);
    m_limit.progress();
    // The end of the rows is no failure; later calls of next return false at once.
    if (rc == SQL_NO_DATA) {
        m_atEnd = true;
        return false;
    }
    if (!SQL_SUCCEEDED(rc)) {
        failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLFetch");
        return false;
    }
    return true;
}

bool OdbcCursor::fetchBlock()
{
    // Reset so a count from the previous block cannot outlive a fetch that writes none; a success
    // that brings 0 rows ends the cursor like SQL_NO_DATA.
    m_fetched = 0;
    m_row = 0;
    if (!fetch())
        return false;
    if (m_fetched == 0) {
        m_atEnd = true;
        return false;
    }
    return true;
}

// Fetches one row and reads its cells in column order, as every driver allows.
bool OdbcCursor::readRow()
{
    if (!fetch())
        return false;
    // Each row starts all NULL; a cell that reports NULL keeps it.
    m_values.assign(m_columnInfo.size(), QVariant());
    for (std::size_t i = 0; i < m_columnInfo.size(); ++i) {
        const SQLSMALLINT type = m_columnInfo[i].sqlType;
        const auto number = SQLUSMALLINT(i + 1);
        SQLLEN indicator = 0;
        SQLRETURN got = SQL_SUCCESS;
        QVariant& value = m_values[i];
        // Whole numbers and bits come as a 64-bit integer, then BIT becomes bool, BIGINT stays
        // 64-bit and the smaller types become int.
        if (type == SQL_BIT || type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER
            || type == SQL_BIGINT) {
            SQLBIGINT n = 0;
            got = SQLGetData(m_hstmt, number, SQL_C_SBIGINT, &n, 0, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA) {
                if (type == SQL_BIT)
                    value = QVariant(n != 0);
                else if (type == SQL_BIGINT)
                    value = QVariant(qlonglong(n));
                else
                    value = QVariant(int(n));
            }
        } else if (type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_NUMERIC
                   || type == SQL_DECIMAL) {
            // NUMERIC and DECIMAL read as double too, so digits past a double's precision are
            // lost.
            double d = 0;
            got = SQLGetData(m_hstmt, number, SQL_C_DOUBLE, &d, 0, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(d);
        } else if (type == SQL_TYPE_DATE || type == SQL_DATE) {
            SQL_DATE_STRUCT d{};
            got = SQLGetData(m_hstmt, number, SQL_C_TYPE_DATE, &d, sizeof d, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(QDate(d.year, d.month, d.day));
        } else if (type == SQL_TYPE_TIME || type == SQL_TIME) {
            SQL_TIME_STRUCT t{};
            got = SQLGetData(m_hstmt, number, SQL_C_TYPE_TIME, &t, sizeof t, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(QTime(t.hour, t.minute, t.second));
        } else if (type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP) {
            SQL_TIMESTAMP_STRUCT t{};
            got = SQLGetData(m_hstmt, number, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)));
        } else {
            // Texts and bytes of any length, a piece at a time.
            const bool binary = isBinaryType(type);
            QByteArray bytes;
            char piece[8192];
            bool null = false;
            for (;;) {
                // Each call returns the next piece of the cell: SQL_SUCCESS_WITH_INFO means more
                // remains, SQL_SUCCESS that this piece was the last, SQL_NO_DATA that nothing was
                // left.
                got = SQLGetData(m_hstmt, number, binary ? SQL_C_BINARY : SQL_C_WCHAR, piece, sizeof piece, &indicator);
                if (got == SQL_NO_DATA || !SQL_SUCCEEDED(got))
                    break;
                if (indicator == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                // A text piece ends in a wide null, so at most 8190 of its bytes are data; bytes
                // fill all 8192.
                const qsizetype room = binary ? qsizetype(sizeof piece) : qsizetype(sizeof piece - sizeof(SQLWCHAR));
                // indicator is the bytes still left, or SQL_NO_TOTAL. Example: a 10000-byte text
                // gives 8190 bytes with SQL_SUCCESS_WITH_INFO, then indicator 1810, 1810 bytes and
                // SQL_SUCCESS.
                const qsizetype taken = indicator == SQL_NO_TOTAL || indicator > room ? room : qsizetype(indicator);
                bytes.append(piece, taken);
                if (got == SQL_SUCCESS)
                    break;
            }
            // SQL_NO_DATA is no failure: the value is what was read, possibly nothing.
            if (got == SQL_NO_DATA)
                got = SQL_SUCCESS;
            if (SQL_SUCCEEDED(got) && !null) {
                if (binary)
                    value = QVariant(bytes);
                else
                    value = QVariant(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
            }
        }
        // Any failed SQLGetData, a conversion of a number or date included, fails the whole row.
        if (!SQL_SUCCEEDED(got)) {
            failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLGetData");
            return false;
        }
    }
    return true;
}

bool OdbcCursor::next()
{
    // After the end or any failure the cursor calls the driver no more.
    if (m_atEnd || failure() != Failure::None)
        return false;
    // Without bound blocks each row is a fetch of its own.
    if (!m_blocks)
        return readRow();
    // Within a block next only moves m_row; m_started makes the first call fetch a block rather
    // than step through an empty one.
    if (m_started && m_row + 1 < m_fetched) {
        ++m_row;
        return true;
    }
    m_started = true;
    return fetchBlock();
}

Cell OdbcCursor::cell(int column) const
{
    Cell cell;
    if (column < 0 || column >= int(m_columnInfo.size()))
        return cell;
    // m_texts gets one slot per column, handed to CellOfValue for the cell's text.
    if (!m_blocks) {
        m_texts.resize(m_columnInfo.size());
        return CellOfValue(m_values.size() > std::size_t(column) ? m_values[std::size_t(column)] : QVariant(),
                           m_texts[std::size_t(column)]);
    }
    const OdbcColumn& info = m_columnInfo[std::size_t(column)];
    const SQLLEN indicator = info.indicators[m_row];
    // A bound date has no text, so its cell stays the default; dateTime and value read it.
    if (indicator == SQL_NULL_DATA || info.cType != SQL_C_WCHAR)
        return cell;
    cell.null = false;
    cell.encoding = Cell::Utf16;
    // The cell points into the block's buffer, which the next fetched block overwrites.
    cell.data = info.buffer.data() + std::size_t(info.elementBytes) * m_row;
    const SQLLEN room = info.elementBytes - SQLLEN(sizeof(SQLWCHAR));
    // Size in bytes of UTF-16; a text of unknown length or longer than the element is cut to the
    // element's room without its terminator, 100 bytes for a 102-byte element.
    cell.size = indicator == SQL_NO_TOTAL || indicator > room ? room : indicator;
    return cell;
}

std::optional<oleauto::COleDateTime> OdbcCursor::dateTime(int column) const
{
    // Only columns described as date or time answer; others give nullopt whatever their text looks
    // like.
    if (column < 0 || column >= m_dateColumns.size() || !m_dateColumns[column])
        return std::nullopt;
    if (!m_blocks)
        return DateTimeOfValue(value(column));
    const OdbcColumn& info = m_columnInfo[std::size_t(column)];
    if (info.indicators[m_row] == SQL_NULL_DATA)
        return std::nullopt;
    const char* element = info.buffer.data() + std::size_t(info.elementBytes) * m_row;
    bool ok = false;
    oleauto::COleDateTime value;
    if (info.cType == SQL_C_TYPE_TIMESTAMP) {
        value = fromTimestamp(*reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(element), ok);
    } else if (info.cType == SQL_C_TYPE_DATE) {
        const auto& d = *reinterpret_cast<const SQL_DATE_STRUCT*>(element);
        ok = value.SetDateTime(d.year, d.month, d.day, 0, 0, 0);
    } else if (info.cType == SQL_C_TYPE_TIME) {
        const auto& t = *reinterpret_cast<const SQL_TIME_STRUCT*>(element);
        // A TIME gives a time alone; a DATE gives midnight of its day.
        ok = value.SetTime(t.hour, t.minute, t.second);
    }
    return ok ? std::optional(value) : std::nullopt;
}

QVariant OdbcCursor::value(int column) const
{
    if (column < 0 || column >= int(m_columnInfo.size()))
        return {};
    if (!m_blocks)
        return m_values.size() > std::size_t(column) ? m_values[std::size_t(column)] : QVariant();
    const OdbcColumn& info = m_columnInfo[std::size_t(column)];
    if (info.indicators[m_row] == SQL_NULL_DATA)
        return {};
    // In block mode every value but a date comes back as text, whatever its SQL type.
    if (info.cType == SQL_C_WCHAR)
        return cell(column).toString();
    const auto date = dateTime(column);
    if (!date)
        return {};
    if (info.cType == SQL_C_TYPE_DATE)
        return date->date();
    if (info.cType == SQL_C_TYPE_TIME)
        return date->time();
    return date->toQDateTime();
}

void OdbcCursor::finish()
{
    if (m_statement)
        m_statement->release();
}

// Releasing first leaves the limit's old cancel nothing to reach; the new cancel holds its own
// reference to the handle object, which keeps it in memory after the cursor is destroyed.
void OdbcCursor::useStatement(void* handle)
{
    if (m_statement)
        m_statement->release();
    m_statement = std::make_shared<OdbcStatementHandle>(static_cast<SQLHSTMT>(handle));
    m_hstmt = handle;
    m_limit.setCancel([statement = m_statement] { statement->cancel(); });
}

bool OdbcCursor::connectionAlive()
{
    // A failure already classed as lost or past the limit decides without calling the driver.
    if (failure() == Failure::Lost || failure() == Failure::Deadline)
        return false;
    // The driver's own knowledge first; a driver that does not know says alive.
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(static_cast<SQLHDBC>(m_hdbc), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))
        && dead == SQL_CD_TRUE)
        return false;
    // Then a question that every database answers, soon or not at all: a catalogue call for a table that is not there.
    // Only a failure of the connection's own class, or no answer in time, tells that it is gone.
    if (m_statement)
        m_statement->release();
    // The probe replaces the cursor's statement, so rows still unread are dropped, and runs under
    // the limit shortened by kProbeLimit.
    m_limit.shorten(kProbeLimit);
    SQLHSTMT statement = nullptr;
    // A statement that cannot be allocated counts as a dead connection.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(m_hdbc), &statement)))
        return false;
    useStatement(statement);
    static const QString kNoTable = QStringLiteral("quorvanel_no_such_table");
    auto* name = reinterpret_cast<SQLWCHAR*>(const_cast<QChar*>(kNoTable.constData()));
    const SQLRETURN rc = SQLTablesW(m_hstmt, nullptr, 0, nullptr, 0, name, SQLSMALLINT(kNoTable.size()), nullptr, 0);
    m_limit.progress();
    // Success, or no rows, means the server answered.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return true;
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Without a diagnostic record the failure cannot be classed, and the connection counts as
    // alive.
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, m_hstmt, 1, state, &native, nullptr, 0, &length)))
        return true;
    // Only a Query failure means the server answered; class 08, a time-out state or a cancel by
    // the limit count as gone.
    return failureOfState(fromWide(state, 5)) == Failure::Query;
}

// A cancelled call or a driver's time-out passed the limit; class 08 is a connection that is gone.
Cursor::Failure OdbcCursor::failureOfState(const QString& state) const
{
    // The cancel flag is checked first, so whatever state the cancelled call reports, the failure
    // counts as past the limit.
    if ((m_statement && m_statement->cancelled()) || state == QLatin1String("HYT00") || state == QLatin1String("HYT01"))
        return Failure::Deadline;
    if (state.startsWith(QLatin1String("08")))
        return Failure::Lost;
    return Failure::Query;
}

} // namespace platform::db
