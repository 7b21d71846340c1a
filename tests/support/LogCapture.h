// The lines a test logs through Qt, captured while a LogCapture lives.
#pragma once

#include <QList>
#include <QStringList>

#include <sys/types.h>

#include <set>

namespace testsupport {

// Installs a message handler for its lifetime and keeps each line as "category: message". Any thread may
// log meanwhile. Only the test's own lines are kept: those of the thread that made the capture and of
// threads started after it. A worker that an earlier test left running is not the test's: its lines go
// on to the handler that was there before. One capture at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines kept so far, in the order they came, as "category: message".
    QStringList lines() const;
    // The messages of one category kept so far, in the order they came.
    QStringList messages(const char* category) const;

private:
    struct Line
    {
        QString category;
        QString message;
    };
    QList<Line> kept() const;
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    std::set<pid_t> m_foreignThreads; // running before the capture, the making thread aside
    QList<Line> m_lines;
};

} // namespace testsupport
