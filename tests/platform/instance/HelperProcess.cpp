/*
 * Starts the single-instance helper executable with the given arguments and lets a test drive it.
 * waitForLine polls the helper's stdout into m_output until a whole line matches, exitCode waits
 * for the end, and crash kills the helper. The destructor kills any helper still running, so a
 * test cannot leave one behind.
 */
#include "HelperProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {

HelperProcess::HelperProcess(const QStringList& arguments) : m_process(std::make_unique<QProcess>())
{
    // The helper's stderr goes straight to the test's output; only stdout is buffered and
    // searched.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(INSTANCE_HELPER), arguments);
    m_process->waitForStarted(5000);
}

HelperProcess::~HelperProcess()
{
    if (m_process->state() != QProcess::NotRunning)
        crash();
}

bool HelperProcess::waitForLine(const QByteArray& line, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        m_output += m_process->readAllStandardOutput();
        // m_output keeps everything read so far, so a line seen by an earlier call still matches
        // in a later one.
        if (m_output.split('\n').contains(line))
            return true;
        // Once the process has exited and nothing is left unread, no line can come, so this stops
        // before the deadline.
        if (m_process->state() == QProcess::NotRunning && m_process->bytesAvailable() == 0)
            return false;
        m_process->waitForReadyRead(20);
        // Lets event-driven objects in the test process run while it waits for the helper.
        QCoreApplication::processEvents();
    }
    return false;
}

int HelperProcess::exitCode(int timeoutMs)
{
    // waitForFinished answers false for a process that has already finished.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(timeoutMs))
        return -1;
    // A killed or crashed helper gives -1, whatever its exit code.
    if (m_process->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process->exitCode();
}

void HelperProcess::crash()
{
    m_process->kill();
    m_process->waitForFinished(5000);
}

} // namespace testsupport
