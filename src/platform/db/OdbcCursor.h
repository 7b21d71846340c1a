// A cursor over an ODBC connection, on the connection's thread: its own statement, columns bound in
// blocks of rows where their sizes allow, else each cell read in turn. Each call of the driver that
// returns moves the call's limit on; once the limit has passed, the owner cancels the statement and the
// cursor calls the driver no more.
#pragma once

#include "platform/db/Cursor.h"

#include <memory>
#include <vector>

namespace platform::db {

class CallLimit;
class OdbcStatementHandle;
struct OdbcColumn;

class OdbcCursor final : public Cursor
{
public:
    // hdbc is an open connection; it and limit must outlive the cursor.
    OdbcCursor(void* hdbc, CallLimit& limit);
    ~OdbcCursor() override;
    OdbcCursor(const OdbcCursor&) = delete;
    OdbcCursor& operator=(const OdbcCursor&) = delete;

    // Runs sql; false on a failure. With blocks, columns of a bounded size are bound and fetched a
    // block of rows at a time, and every value but a date reads as text.
    bool start(const QString& sql, bool blocks);

    bool next() override;
    void finish() override;
    // A failure of the connection's class, the driver's own word that the connection is dead, or a
    // catalogue question (valid on every database) that fails for the connection or gets no answer.
    bool connectionAlive() override;
    Cell cell(int column) const override;
    std::optional<oleauto::COleDateTime> dateTime(int column) const override;
    QVariant value(int column) const override;

private:
    void useStatement(void* handle);
    void failFrom(short handleType, void* handle, const char* step);
    void failPastLimit();
    Failure failureOfState(const QString& state) const;
    bool bindBlocks();
    bool fetch();
    bool fetchBlock();
    bool readRow();

    void* m_hdbc;
    CallLimit& m_limit;
    std::shared_ptr<OdbcStatementHandle> m_statement; // shared with the cancel
    void* m_hstmt = nullptr;
    QString m_sqlState; // of the last failure
    std::vector<OdbcColumn> m_columnInfo;
    bool m_blocks = false; // columns bound, rows fetched a block at a time
    unsigned long m_blockRows = 0;
    unsigned long m_fetched = 0; // rows of the current block (the driver's SQLULEN)
    unsigned long m_row = 0;     // the current row within the block
    bool m_started = false;
    bool m_atEnd = false;
    std::vector<QVariant> m_values;       // the current row, when cells are read in turn
    mutable std::vector<QString> m_texts; // cells of m_values that are no strings, as text
};

} // namespace platform::db
