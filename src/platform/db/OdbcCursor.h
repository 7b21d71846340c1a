// A cursor over an ODBC connection: its own statement, columns bound in blocks of rows where their
// sizes allow, else each cell read in turn; at the command's deadline the statement is cancelled.
#pragma once

#include "platform/db/Cursor.h"

#include <QDeadlineTimer>

#include <memory>
#include <vector>

namespace platform::db {

class OdbcCursor final : public Cursor
{
public:
    // hdbc is an open connection; it must outlive the cursor.
    OdbcCursor(void* hdbc, QDeadlineTimer deadline);
    ~OdbcCursor() override;
    OdbcCursor(const OdbcCursor&) = delete;
    OdbcCursor& operator=(const OdbcCursor&) = delete;

    // Runs sql; false on a failure. With blocks, columns of a bounded size are bound and fetched a
    // block of rows at a time, and every value but a date reads as text.
    bool start(const QString& sql, bool blocks);

    bool next() override;
    Cell cell(int column) const override;
    std::optional<oleauto::COleDateTime> dateTime(int column) const override;
    QVariant value(int column) const override;

    // Runs "select 1": false when the connection does not answer it.
    static bool probe(void* hdbc, int seconds);

private:
    struct Column;
    struct Watch;

    bool bindBlocks();
    bool fetch();
    bool fetchBlock();
    bool readRow();
    void failFrom(short handleType, void* handle, const char* step);

    void* m_hdbc;
    void* m_hstmt = nullptr;
    QDeadlineTimer m_deadline;
    std::shared_ptr<Watch> m_watch;
    std::vector<Column> m_columnInfo;
    bool m_blocks = false;        // columns bound, rows fetched a block at a time
    unsigned long m_blockRows = 0;
    unsigned long m_fetched = 0;  // rows of the current block
    unsigned long m_row = 0;      // the current row within the block
    bool m_started = false;
    bool m_atEnd = false;
    std::vector<QVariant> m_values;  // the current row, when cells are read in turn
    mutable std::vector<QString> m_texts;  // cells of m_values that are no strings, as text
};

} // namespace platform::db
