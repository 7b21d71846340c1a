// The channel through which a second start asks the running instance to show itself.
//
// Threads and what they own: a channel lives on the thread that made it (the main thread) and has no
// thread of its own; its server, connections, time-outs and activateRequested all run from that
// thread's event loop. sendActivate touches no channel object and may be called from any thread.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform::instance {

// The message number sent; on the wire it travels as the decimal text "33176\n".
inline constexpr int WM_ACTIVATE_INSTANCE = 0x8198;

class ActivationChannel : public QObject
{
    Q_OBJECT

public:
    explicit ActivationChannel(QObject* parent = nullptr);
    ~ActivationChannel() override;

    // Listens under name (a full path in the per-user runtime folder, user-only access). Call it
    // while holding the instance lock: a socket left by a crashed instance is removed first.
    bool listen(const QString& name = QStringLiteral("95AD2878-14B5-43B5-BF14-173B00D2E398"));
    bool isListening() const;
    QString fullServerName() const;
    // Why the last listen() failed.
    QString errorString() const { return m_strError; }

    // A connection is closed this long after it was made, message or not; a second start needs
    // milliseconds. Applies to connections made afterwards.
    void setConnectionTimeout(int ms) { m_nConnectionTimeoutMs = ms; }
    // Connections accepted and not yet closed.
    int connectionCount() const { return m_nConnections; }

    // The second start's side: connects, sends the message, returns whether it was delivered; error
    // (when given) then says why not. Returns false quickly when nobody listens, and at the time-out
    // when the running instance takes no connection.
    static bool sendActivate(int timeoutMs,
                             const QString& name = QStringLiteral("95AD2878-14B5-43B5-BF14-173B00D2E398"),
                             QString* error = nullptr);

    // The full path the channel of name lives under.
    static QString serverPath(const QString& name);

signals:
    void activateRequested();

private:
    class Connection;

    void close();
    void onNewConnection();

    int m_listenFd = -1; // the listening socket, -1 when none
    QSocketNotifier* m_listenNotifier = nullptr;
    QString m_strPath;
    QString m_strError;
    int m_nConnectionTimeoutMs = 5000;
    int m_nConnections = 0;
};

} // namespace platform::instance
