// A cursor over an ODBC connection: its own statement, columns bound in blocks of rows where their
// sizes allow, else each cell read in turn. The driver's calls run on a worker; at the command's
// deadline the statement is cancelled, and a call that still does not return is left to the worker.
#pragma once

#include "platform/db/Cursor.h"

#include <QDeadlineTimer>

#include <functional>
#include <memory>

namespace platform::db {

class OdbcStatement;

class OdbcCursor final : public Cursor
{
public:
    // hdbc is an open connection; it must outlive the cursor, or, when the cursor gave up on a call,
    // the moment abandonedWorkDone() answers true.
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

    // Empty unless a call of the driver was still running at the deadline and a moment after the
    // cancel; then it tells when that call has returned (the connection may be closed from then on).
    std::function<bool()> abandonedWorkDone() const;

    // Runs "select 1": false when the connection does not answer it.
    static bool probe(void* hdbc, int seconds);

private:
    struct Worker;

    // Runs a step on the worker within the deadline; without one, here.
    bool run(std::function<bool()> step);
    void takeFailure();

    std::shared_ptr<OdbcStatement> m_statement;  // shared with the worker while a call runs
    std::shared_ptr<Worker> m_worker;
    QDeadlineTimer m_deadline;
    bool m_abandoned = false;
};

} // namespace platform::db
