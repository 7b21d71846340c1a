// A cursor over libpq: the query sent without blocking, rows taken one by one as they arrive, every
// wait bounded by the command's deadline; at the deadline the query is cancelled.
#pragma once

#include "platform/db/Cursor.h"

#include <QDeadlineTimer>

#include <vector>

namespace platform::db {

class PgCursor final : public Cursor
{
public:
    // conn is a PGconn with no query running; it must outlive the cursor.
    PgCursor(void* conn, QDeadlineTimer deadline);
    ~PgCursor() override;
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;

    // Sends sql and waits for its first row; false on a failure.
    bool start(const QString& sql);
    // Ends the query if rows are still coming; a connection that cannot be brought back to rest counts
    // as lost.
    void finish();

    bool next() override;
    Cell cell(int column) const override;
    std::optional<oleauto::COleDateTime> dateTime(int column) const override;
    QVariant value(int column) const override;

    // The text of a libpq date, time or time stamp as the server writes it in ISO style; nullopt for
    // another form.
    static std::optional<oleauto::COleDateTime> parseDateTime(const char* text, bool withZone);

private:
    bool waitForResult();
    void *takeResult();
    bool handleResult(void* result);
    void failFromResult(void* result);
    void failFromConnection(const QString& prefix);
    void cancelInBackground();

    void* m_conn;
    QDeadlineTimer m_deadline;
    void* m_result = nullptr;  // the PGresult of the current row
    bool m_pendingRow = false;  // the first row, taken by start(), is not handed out yet
    bool m_running = false;     // results of the query may still come
    bool m_atEnd = false;
    std::vector<unsigned> m_types;  // the columns' type oids
};

} // namespace platform::db
