#include "platform/instance/ActivationChannel.h"

#include "platform/core/Logging.h"
#include "platform/instance/InstanceLock.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace platform::instance {

namespace {

const QByteArray ActivateLine = QByteArray::number(WM_ACTIVATE_INSTANCE) + '\n';
constexpr qint64 MaxLineLength = 64;

} // namespace

ActivationChannel::ActivationChannel(QObject* parent)
    : QObject(parent)
{
}

ActivationChannel::~ActivationChannel() = default;

QString ActivationChannel::serverPath(const QString& name)
{
    return InstanceLock::runtimeFolder() + QLatin1Char('/') + name;
}

bool ActivationChannel::listen(const QString& name)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = serverPath(name);
    // A socket file left by a crashed instance would make listen() fail.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        m_strError = m_server->errorString();
        qCWarning(lcQuorvanel) << "activation channel cannot listen:" << m_strError;
        return false;
    }
    m_strError.clear();
    connect(m_server, &QLocalServer::newConnection, this, &ActivationChannel::onNewConnection);
    return true;
}

bool ActivationChannel::isListening() const
{
    return m_server && m_server->isListening();
}

QString ActivationChannel::fullServerName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void ActivationChannel::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        ++m_nConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_nConnections; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Peers that hold a connection open must not pile up descriptors.
        QTimer::singleShot(m_nConnectionTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void ActivationChannel::onReadyRead(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        if (socket->readLine(MaxLineLength + 1) == ActivateLine)
            emit activateRequested();
    }
    // A peer that sends no line ends is not an instance of the program.
    if (socket->bytesAvailable() > MaxLineLength)
        socket->abort();
}

bool ActivationChannel::sendActivate(int timeoutMs, const QString& name, QString* error)
{
    QLocalSocket socket;
    const QString path = serverPath(name);
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, socket.errorString());
        return false;
    };
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return fail();
    if (socket.write(ActivateLine) != ActivateLine.size())
        return fail();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return fail();
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace platform::instance
