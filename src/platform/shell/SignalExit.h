// Turns SIGTERM, SIGINT and SIGHUP into a request on the main thread (a self-pipe).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform::shell {

class SignalExit final : public QObject
{
    Q_OBJECT
public:
    explicit SignalExit(QObject* parent = nullptr);
    ~SignalExit() override;

    // Installs the handlers; false when the pipe or a handler cannot be set up.
    bool Install();

signals:
    // On the main thread, once per signal received.
    void exitRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform::shell
