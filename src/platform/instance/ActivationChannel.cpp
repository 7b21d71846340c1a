#include "platform/instance/ActivationChannel.h"

#include "platform/core/Logging.h"
#include "platform/instance/InstanceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// A stream socket on a path of the per-user runtime folder, straight on the system's calls: the start of
// the program needs nothing of Qt's network module.

namespace platform::instance {

namespace {

const QByteArray ActivateLine = QByteArray::number(WM_ACTIVATE_INSTANCE) + '\n';
constexpr qint64 MaxLineLength = 64;
// Read at one wake-up at most: a flood cannot hold the event loop.
constexpr qint64 MaxReadPerWakeUp = 1 << 20;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The address of path; false when it does not fit.
bool AddressOf(const QString& path, sockaddr_un& address, QString& error)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= sizeof address.sun_path) {
        error = QStringLiteral("the socket path is too long");
        return false;
    }
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

} // namespace

// One accepted connection: its lines are read until it ends, overflows or its time is up.
class ActivationChannel::Connection final : public QObject
{
public:
    Connection(int fd, ActivationChannel& channel, int timeoutMs)
        : QObject(&channel)
        , m_fd(fd)
        , m_channel(channel)
        , m_notifier(fd, QSocketNotifier::Read, this)
    {
        ++m_channel.m_nConnections;
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
        // Peers that hold a connection open must not pile up descriptors.
        QTimer::singleShot(timeoutMs, this, [this] { end(); });
    }
    ~Connection() override
    {
        if (m_fd >= 0)
            end();
    }

    void onReadable()
    {
        char chunk[4096];
        for (qint64 taken = 0; taken < MaxReadPerWakeUp;) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) {
                end(); // the peer is done, or the connection failed
                return;
            }
            taken += n;
            m_buffer.append(chunk, n);
            if (!takeLines())
                return;
        }
    }

private:
    // False once the connection has ended.
    bool takeLines()
    {
        qsizetype start = 0;
        for (qsizetype newline = m_buffer.indexOf('\n'); newline >= 0; newline = m_buffer.indexOf('\n', start)) {
            const bool activate =
                newline + 1 - start == ActivateLine.size()
                && std::memcmp(m_buffer.constData() + start, ActivateLine.constData(), std::size_t(ActivateLine.size()))
                       == 0;
            start = newline + 1;
            // Handed on from the event loop, as a socket's own read would be: what the window system
            // has already sent (a state change of the window) comes first, and no handler runs inside
            // this read.
            if (activate)
                QMetaObject::invokeMethod(&m_channel, &ActivationChannel::activateRequested, Qt::QueuedConnection);
        }
        m_buffer.remove(0, start);
        // A peer that sends no line ends is not an instance of the program.
        if (m_buffer.size() > MaxLineLength) {
            end();
            return false;
        }
        return true;
    }

    void end()
    {
        if (m_fd < 0)
            return;
        m_notifier.setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
        --m_channel.m_nConnections;
        deleteLater();
    }

    int m_fd;
    ActivationChannel& m_channel;
    QSocketNotifier m_notifier;
    QByteArray m_buffer;
};

ActivationChannel::ActivationChannel(QObject* parent) : QObject(parent)
{
}

ActivationChannel::~ActivationChannel()
{
    // The connections go first: they count themselves out of this channel.
    for (QObject* child : children()) {
        if (auto* connection = dynamic_cast<Connection*>(child))
            delete connection;
    }
    close();
}

QString ActivationChannel::serverPath(const QString& name)
{
    return InstanceLock::runtimeFolder() + QLatin1Char('/') + name;
}

void ActivationChannel::close()
{
    delete m_listenNotifier;
    m_listenNotifier = nullptr;
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(QFile::encodeName(m_strPath).constData());
    }
    m_strPath.clear();
}

bool ActivationChannel::listen(const QString& name)
{
    close();
    const QString path = serverPath(name);
    const auto fail = [&](const QString& reason) {
        m_strError = QStringLiteral("%1: %2").arg(path, reason);
        qCWarning(lcQuorvanel) << "activation channel cannot listen:" << m_strError;
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    };
    sockaddr_un address;
    QString error;
    if (!AddressOf(path, address, error))
        return fail(error);
    const QByteArray file = QFile::encodeName(path);
    // A socket left by a crashed instance would make the bind fail; anything else at the path stays.
    struct stat info
    {};
    if (::lstat(file.constData(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(file.constData());
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return fail(SystemError(errno));
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail(SystemError(errno));
    // The runtime folder is the user's alone; the socket itself is too.
    if (::chmod(file.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(m_listenFd, SOMAXCONN) != 0) {
        const int saved = errno;
        ::unlink(file.constData());
        return fail(SystemError(saved));
    }
    m_strPath = path;
    m_strError.clear();
    m_listenNotifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &ActivationChannel::onNewConnection);
    return true;
}

bool ActivationChannel::isListening() const
{
    return m_listenFd >= 0;
}

QString ActivationChannel::fullServerName() const
{
    return m_strPath;
}

void ActivationChannel::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none waiting (or out of descriptors: the peers wait in the queue)
        }
        auto* connection = new Connection(fd, *this, m_nConnectionTimeoutMs);
        connection->onReadable();
    }
}

bool ActivationChannel::sendActivate(int timeoutMs, const QString& name, QString* error)
{
    const QString path = serverPath(name);
    const QDeadlineTimer deadline(timeoutMs);
    int fd = -1;
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        if (fd >= 0)
            ::close(fd);
        return false;
    };
    // The socket blocks, and each call may wait only for the time left: the send time-out bounds a local
    // connect's wait for room in a full queue as well as a send. Waiting with poll instead would spin,
    // since an unconnected local socket is reported writable at once.
    const auto limitWait = [&] {
        timeval limit{}; // zero: no limit
        if (!deadline.isForever()) {
            const qint64 ms = std::max<qint64>(1, deadline.remainingTime());
            limit.tv_sec = time_t(ms / 1000);
            limit.tv_usec = suseconds_t(ms % 1000 * 1000);
        }
        return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
    };
    // A call that waited in vain (or was interrupted) is tried again while there is time.
    const auto retry = [&] { return (errno == EINTR || errno == EAGAIN) && !deadline.hasExpired(); };
    const auto failure = [] { return SystemError(errno == EAGAIN ? ETIMEDOUT : errno); };
    sockaddr_un address;
    QString reason;
    if (!AddressOf(path, address, reason))
        return fail(reason);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(SystemError(errno));
    for (;;) {
        if (!limitWait())
            return fail(SystemError(errno));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        // A full queue (the running instance no longer accepts) makes the connect wait for room.
        if (!retry())
            return fail(failure());
    }
    for (qsizetype sent = 0; sent < ActivateLine.size();) {
        if (!limitWait())
            return fail(SystemError(errno));
        const ssize_t n =
            ::send(fd, ActivateLine.constData() + sent, std::size_t(ActivateLine.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n == 0 || !retry())
            return fail(failure());
    }
    ::close(fd);
    return true;
}

} // namespace platform::instance
