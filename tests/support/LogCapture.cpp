/*
 * Captures Qt log lines for a test while a LogCapture lives. The constructor notes the threads
 * already running (other than its own), then installs a handler that appends each line under the
 * mutex unless it comes from one of those threads; such lines, and all lines once no capture is
 * active, go to the previous handler. The destructor puts the previous handler back. Lines are
 * read back as copies taken under the same mutex.
 */
#include "LogCapture.h"

#include <QDir>

#include <unistd.h>

#include <mutex>

namespace testsupport {

namespace {

// The capture that takes lines now, and the handler before it; guarded by the mutex, as lines come from
// any thread.
std::mutex g_mutex;
LogCapture* g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

// Each entry under /proc/self/task is named by the id of one thread of this process.
std::set<pid_t> RunningThreads()
{
    std::set<pid_t> threads;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks)
        threads.insert(pid_t(task.toInt()));
    return threads;
}

} // namespace

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler forward = nullptr;
    {
        std::lock_guard lock(g_mutex);
        // Lines from threads that were running before the capture are not the test's and are
        // forwarded instead.
        if (g_capture && !g_capture->m_foreignThreads.count(::gettid())) {
            // A null category is kept as an empty string.
            g_capture->m_lines.append({QString::fromLatin1(context.category ? context.category : ""), message});
            return;
        }
        // The previous handler is called only after the lock is released.
        forward = g_previous;
    }
    if (forward)
        forward(type, context, message);
}

// The running threads are noted before the handler is installed; threads started later are treated
// as the test's own.
LogCapture::LogCapture() : m_foreignThreads(RunningThreads())
{
    // The thread making the capture is the test's own, so its lines are kept.
    m_foreignThreads.erase(::gettid());
    std::lock_guard lock(g_mutex);
    // Only one capture may be active at a time: the globals hold a single capture and a single
    // previous handler.
    Q_ASSERT(!g_capture);
    g_capture = this;
    // The handler replaced here is kept so that foreign lines reach it and the destructor can
    // restore it.
    g_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(g_mutex);
    g_capture = nullptr;
    // Restoring under the lock means no line arrives while the capture is half torn down.
    qInstallMessageHandler(g_previous);
}

QList<LogCapture::Line> LogCapture::kept() const
{
    std::lock_guard lock(g_mutex);
    // Returns a copy so callers read the lines without holding the mutex.
    return m_lines;
}

QStringList LogCapture::lines() const
{
    QStringList lines;
    for (const Line& line : kept())
        lines.append(line.category + QLatin1String(": ") + line.message);
    return lines;
}

QStringList LogCapture::messages(const char* category) const
{
    QStringList messages;
    for (const Line& line : kept()) {
        if (line.category == QLatin1String(category))
            messages.append(line.message);
    }
    return messages;
}

} // namespace testsupport
