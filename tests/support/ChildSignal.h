// Signals a child process of a test.
#pragma once

class QProcess;

namespace testsupport {

// Sends the signal to the child alone, and only while it runs: the id of a child that has ended is 0
// (or may belong to another process by now), and a signal to 0 reaches the whole process group.
// A child still starting is waited for until it runs. Whether the signal was sent.
bool SignalChild(QProcess& process, int signalNumber);

} // namespace testsupport
