// Runs the single-instance helper as a second process.
#pragma once

#include <QProcess>
#include <QStringList>

#include <memory>

namespace testsupport {

class HelperProcess
{
public:
    explicit HelperProcess(const QStringList& arguments);
    ~HelperProcess();

    // Waits (processing events) until the helper prints line; false on time-out or exit.
    bool waitForLine(const QByteArray& line, int timeoutMs = 5000);
    // Waits for the end of the helper and returns its exit code, or -1.
    int exitCode(int timeoutMs = 5000);
    qint64 processId() const { return m_process->processId(); }
    // Kills the helper as a crash would (SIGKILL) and waits for it.
    void crash();

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

} // namespace testsupport
