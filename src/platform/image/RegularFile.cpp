#include "platform/image/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::image {

namespace {

bool isSmallRegularFile(const struct stat& info, qint64 maxBytes)
{
    return S_ISREG(info.st_mode) && info.st_size <= maxBytes;
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty() || maxBytes < 0)
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    // Checked before opening, so that no device is ever opened; checked again on the open file, in
    // case the path was replaced in between. O_NONBLOCK keeps a FIFO swapped in from blocking open().
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !isSmallRegularFile(info, maxBytes))
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) == 0 && isSmallRegularFile(info, maxBytes)) {
        // The file may grow while it is read: read at most one byte past the limit to notice.
        QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        bool failed = false;
        while (!failed) {
            if (filled == bytes.size()) {
                if (bytes.size() > maxBytes)
                    break;
                bytes.resize(qMin<qint64>(maxBytes + 1, bytes.size() * 2 + 4096));
            }
            const ssize_t count = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (count > 0)
                filled += count;
            else if (count == 0)
                break;
            else if (errno != EINTR)
                failed = true;
        }
        if (!failed && filled <= maxBytes) {
            bytes.truncate(filled);
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

} // namespace platform::image
