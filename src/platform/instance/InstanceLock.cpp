#include "platform/instance/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::instance {

InstanceLock::InstanceLock(const QString& name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        m_strError = QStringLiteral("no per-user runtime folder (XDG_RUNTIME_DIR is not set)");
        return;
    }
    m_path = folder + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    const QFileInfo info(folder);
    if (!info.exists()) {
        m_strError = QStringLiteral("the runtime folder %1 is missing and cannot be created").arg(folder);
        return;
    }
    if (!info.isDir()) {
        m_strError = QStringLiteral("the runtime folder %1 is not a folder").arg(folder);
        return;
    }
    // The lock is the file's lock, which the system drops with the process that holds it: a holder that
    // crashed leaves nothing that blocks the next start. Nothing is synced to disk.
    const QByteArray file = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            const int error = errno;
            if (error == EISDIR)
                m_strError = QStringLiteral("%1 is a folder, not a lock file").arg(m_path);
            else if (error == EACCES || error == EPERM)
                m_strError = QStringLiteral("the lock file %1 cannot be created: permission denied").arg(m_path);
            else
                m_strError = QStringLiteral("the lock file %1 cannot be created or read").arg(m_path);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                m_state = State::HeldElsewhere;
            else
                m_strError = QStringLiteral("the lock file %1 cannot be locked").arg(m_path);
            return;
        }
        // A holder that ended removes the file as it lets go: the lock must be on the file at the path.
        struct stat held
        {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(file.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            // Who holds it, for a person who looks; nothing depends on it.
            const QByteArray record = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                                      + QFile::encodeName(QCoreApplication::applicationName()) + '\n';
            [[maybe_unused]] const bool recorded =
                ::ftruncate(fd, 0) == 0 && ::write(fd, record.constData(), std::size_t(record.size())) == record.size();
            m_fd = fd;
            m_state = State::Locked;
            return;
        }
        ::close(fd);
    }
    m_strError = QStringLiteral("the lock file %1 keeps being replaced").arg(m_path);
}

InstanceLock::~InstanceLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that no start can lock the file just before it goes.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

QString InstanceLock::filePath() const
{
    return m_path;
}

QString InstanceLock::runtimeFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace platform::instance
