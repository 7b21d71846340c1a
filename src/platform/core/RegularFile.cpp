/*
 * Checks a path's type with stat or lstat, opens it with O_NONBLOCK so that a special file swapped
 * in cannot block the open, confirms with fstat that the descriptor is a regular file, then clears
 * O_NONBLOCK. The object owns the descriptor and records the status and errno; readAll reads the
 * file within a byte limit, and ReadRegularFile chains open and readAll.
 */
#include "platform/core/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::core {

RegularFile RegularFile::open(const QString& path, int flags, Links links, mode_t mode)
{
    RegularFile file;
    if (path.isEmpty()) {
        file.m_status = Status::Missing;
        file.m_error = ENOENT;
        return file;
    }
    const QByteArray name = QFile::encodeName(path);
    const bool follow = links == Links::Follow;
    struct stat info
    {};
    // With Links::Refuse, lstat reports a symlink at the path as Link before any open is tried.
    const int looked = follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    if (looked == 0) {
        if (S_ISLNK(info.st_mode)) {
            file.m_status = Status::Link;
            return file;
        }
        if (S_ISDIR(info.st_mode)) {
            file.m_error = EISDIR;
            return file;
        }
        if (!S_ISREG(info.st_mode)) {
            file.m_status = Status::NotRegular;
            return file;
        }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        // A missing path goes on only when O_CREAT may make it; any other stat failure ends here
        // with its errno.
        file.m_error = errno;
        file.m_status = errno == ENOENT ? Status::Missing : Status::Failed;
        return file;
    }
    // O_NOFOLLOW makes a link that appears after the check fail the open with ELOOP, which is
    // reported below as Link.
    int openFlags = flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (!follow)
        openFlags |= O_NOFOLLOW;
    const int fd = ::open(name.constData(), openFlags, mode);
    if (fd < 0) {
        file.m_error = errno;
        file.m_status = errno == ENOENT ? Status::Missing : errno == ELOOP && !follow ? Status::Link : Status::Failed;
        return file;
    }
    // The path may have changed since stat, so the descriptor itself is checked, and it is closed
    // when it is not a regular file.
    if (::fstat(fd, &file.m_info) != 0 || !S_ISREG(file.m_info.st_mode)) {
        ::close(fd);
        file.m_status = Status::NotRegular;
        return file;
    }
    // Reads and writes block as on any regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.m_fd = fd;
    file.m_status = Status::Opened;
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_status(other.m_status)
    , m_error(other.m_error)
    , m_info(other.m_info)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // The other object is left at -1, so its destructor closes nothing.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_status = other.m_status;
        m_error = other.m_error;
        m_info = other.m_info;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RegularFile::reason() const
{
    switch (m_status) {
    case Status::Opened:
        return {};
    case Status::Link:
        return QStringLiteral("Is a symbolic link");
    case Status::NotRegular:
        return QStringLiteral("Not a regular file");
    case Status::Missing:
    case Status::Failed:
        break;
    }
    // A missing or failed open with no recorded errno falls back to EIO's text.
    return QString::fromLocal8Bit(std::strerror(m_error ? m_error : EIO));
}

int RegularFile::release()
{
    return std::exchange(m_fd, -1);
}

std::optional<QByteArray> RegularFile::readAll(qint64 maxBytes)
{
    if (m_fd < 0 || (maxBytes >= 0 && m_info.st_size > maxBytes))
        return std::nullopt;
    // The file may grow while it is read: read at most one byte past the limit to notice.
    QByteArray bytes(qsizetype(m_info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (maxBytes >= 0 && bytes.size() > maxBytes)
                return std::nullopt;
            // Grows by doubling plus 4096, capped at maxBytes + 1: with size 10 and limit 15, the
            // 11-byte buffer grows to 16, and a 16th byte read means nullopt.
            qint64 grown = bytes.size() * 2 + 4096;
            if (maxBytes >= 0)
                grown = qMin<qint64>(maxBytes + 1, grown);
            bytes.resize(qsizetype(grown));
        }
        // EINTR retries the read; a zero count is the end of the file.
        const ssize_t count = ::read(m_fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (count > 0)
            filled += count;
        else if (count == 0)
            break;
        else if (errno != EINTR)
            return std::nullopt;
    }
    if (maxBytes >= 0 && filled > maxBytes)
        return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, RegularFile::Links links)
{
    // Unlike readAll, a negative limit here is refused.
    if (maxBytes < 0)
        return std::nullopt;
    RegularFile file = RegularFile::open(path, O_RDONLY, links);
    return file.readAll(maxBytes);
}

} // namespace platform::core
