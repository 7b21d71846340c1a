/*
 * Wraps the plain ODBC API for one connection and its queries. connect makes the environment (set
 * to ODBC 3) and the connection handle; it keeps both in members until the destructor frees them
 * in reverse order. fetchAll uses that connection handle for a statement, which a guard frees on
 * every return. It sizes one wide-text buffer per column from the column's description, picks how
 * many rows fit in a block of about 4 MB, binds the buffers column by column, and fetches blocks
 * until no data is left, summing the rows of each. Every failure goes through failFrom, which puts
 * the step and the driver's first diagnostic record into m_error.
 */
#include "PlainOdbcClient.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace benchsupport {

// wide() hands char16_t data to the W functions as SQLWCHAR, which holds only when both are two
// bytes; a build with four-byte SQLWCHAR stops here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

// The block of the program's ODBC cursor: up to 1024 rows, up to 4 MB of bound buffers.
constexpr SQLLEN kLongestBoundText = 8190;
// 4 << 20 is 4,194,304 bytes; fetchAll divides it by the bytes of one bound row to get the rows
// per block.
constexpr std::size_t kBlockBytes = 4 << 20;
constexpr std::size_t kMostBlockRows = 1024;

// Text columns are bound at their declared length in characters; fetchAll gives every other type
// at least 40 characters plus 3.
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

// The pointer is valid only while text lives unchanged; each caller passes text.size() as the
// length, so no terminator is needed.
SQLWCHAR* wide(const std::u16string& text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text.data()));
}

// With column-wise binding, buffer holds one element of elementBytes for each row of the block,
// back to back, and indicators holds one length-or-null value per row.
struct Column
{
    SQLLEN elementBytes = 0;
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
};

} // namespace

// The connection is freed even when SQLDriverConnect failed, but SQLDisconnect runs only after a
// connect that succeeded.
PlainOdbcClient::~PlainOdbcClient()
{
    if (m_connected)
        SQLDisconnect(m_dbc);
    if (m_dbc)
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    if (m_env)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

// Only the first diagnostic record is read; with a null handle or no record, m_error becomes the
// step plus " failed", as in "SQLFetch failed".
void PlainOdbcClient::failFrom(short handleType, void* handle, const char* step)
{
    SQLCHAR state[6] = {};
    SQLCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    m_error = step;
    if (handle
        && SQL_SUCCEEDED(
            SQLGetDiagRec(handleType, handle, 1, state, &native, message, SQLSMALLINT(sizeof message), &length)))
        m_error += std::string(": ") + reinterpret_cast<const char*>(message) + " ("
                   + reinterpret_cast<const char*>(state) + ")";
    else
        m_error += " failed";
}

bool PlainOdbcClient::connect(const std::u16string& connection)
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
        m_error = "SQLAllocHandle(ENV) failed";
        return false;
    }
    // The ODBC version must be set on the environment before a connection handle can be allocated
    // from it.
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
        failFrom(SQL_HANDLE_ENV, m_env, "SQLAllocHandle(DBC)");
        return false;
    }
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnectW(m_dbc, nullptr, wide(connection), SQLSMALLINT(connection.size()), nullptr, 0,
                                         &length, SQL_DRIVER_NOPROMPT))) {
        failFrom(SQL_HANDLE_DBC, m_dbc, "SQLDriverConnect");
        return false;
    }
    // Set only after success, so the destructor disconnects only a live connection.
    m_connected = true;
    return true;
}

long long PlainOdbcClient::fetchAll(const std::u16string& sql)
{
    SQLHSTMT statement = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &statement))) {
        failFrom(SQL_HANDLE_DBC, m_dbc, "SQLAllocHandle(STMT)");
        return -1;
    }
    // The guard closes the cursor and frees the statement on every return below, the error returns
    // included.
    struct Free
    {
        SQLHSTMT handle;
        ~Free()
        {
            SQLFreeStmt(handle, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
        }
    } freeStatement{statement};

    const SQLRETURN executed = SQLExecDirectW(statement, wide(sql), SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA) {
        failFrom(SQL_HANDLE_STMT, statement, "SQLExecDirect");
        return -1;
    }
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count))) {
        failFrom(SQL_HANDLE_STMT, statement, "SQLNumResultCols");
        return -1;
    }
    // A statement without a result set counts as 0 rows, the same as a query that found none.
    if (count == 0)
        return 0;

    // Every column as wide text: texts of their declared length, anything else as the driver writes it.
    std::vector<Column> columns(static_cast<std::size_t>(count));
    std::size_t rowBytes = 0;
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(count); ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement, SQLUSMALLINT(i + 1), name, SQLSMALLINT(std::size(name)),
                                           &nameLength, &type, &size, &digits, &nullable))) {
            failFrom(SQL_HANDLE_STMT, statement, "SQLDescribeCol");
            return -1;
        }
        // Example: VARCHAR(50) gives 50 characters; a non-text column described with size 10 gives
        // max(10, 40) + 3 = 43. A size of 0 or over 8190 gives 8190.
        SQLLEN characters = isTextType(type) ? SQLLEN(size) : SQLLEN(std::max<SQLULEN>(size, 40)) + 3;
        if (characters <= 0 || characters > kLongestBoundText)
            characters = kLongestBoundText; // longer texts come cut; the count of rows does not change
        // One more character for the terminator the driver writes: 43 characters take 44 × 2 = 88
        // bytes per row.
        columns[i].elementBytes = (characters + 1) * SQLLEN(sizeof(SQLWCHAR));
        rowBytes += std::size_t(columns[i].elementBytes) + sizeof(SQLLEN);
    }
    // Example: five columns of 88 bytes, each with an 8-byte indicator, make 480 bytes a row;
    // 4,194,304 / 480 = 8738, clamped to 1024. A row over 4 MB gives 0, clamped to 1.
    m_blockRows = std::clamp<std::size_t>(kBlockBytes / std::max<std::size_t>(rowBytes, 1), 1, kMostBlockRows);

    SQLULEN fetched = 0;
    // Each column's values lie in their own array, elementBytes apart. fetched lives on this frame
    // for every fetch below.
    if (!SQL_SUCCEEDED(
            SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(
            SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(m_blockRows)), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0))) {
        failFrom(SQL_HANDLE_STMT, statement, "SQLSetStmtAttr");
        return -1;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column& column = columns[i];
        // The buffers are sized only once m_blockRows is known, and are not resized while bound,
        // since the driver keeps their addresses.
        column.buffer.resize(std::size_t(column.elementBytes) * m_blockRows);
        column.indicators.resize(m_blockRows);
        if (!SQL_SUCCEEDED(SQLBindCol(statement, SQLUSMALLINT(i + 1), SQL_C_WCHAR, column.buffer.data(),
                                      column.elementBytes, column.indicators.data()))) {
            failFrom(SQL_HANDLE_STMT, statement, "SQLBindCol");
            return -1;
        }
    }

    long long rows = 0;
    for (;;) {
        const SQLRETURN rc = SQLFetch(statement);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc)) {
            failFrom(SQL_HANDLE_STMT, statement, "SQLFetch");
            return -1;
        }
        // The last block can be partial, so the rows the driver reports, not m_blockRows, are
        // added. SQL_SUCCESS_WITH_INFO, such as cut text, counts as a fetched block.
        rows += (long long)fetched;
    }
    return rows;
}

} // namespace benchsupport
