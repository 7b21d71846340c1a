// Files opened only when they are regular files, and never in a way that blocks: a FIFO, a device or
// a socket at the path is refused before it is opened, and what was opened is checked again in case
// the path was replaced in between.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace platform::core {

class RegularFile
{
public:
    enum class Links { Follow, Refuse };
    enum class Status { Opened, Missing, Link, NotRegular, Failed };

    // open(2) with flags (O_NONBLOCK, O_CLOEXEC and O_NOCTTY are added, O_NOFOLLOW with Links::Refuse);
    // mode applies when O_CREAT makes the file.
    static RegularFile open(const QString& path, int flags, Links links, mode_t mode = 0666);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool isOpen() const { return m_fd >= 0; }
    Status status() const { return m_status; }
    // errno of a failed open ("Is a directory" for a folder at the path).
    int error() const { return m_error; }
    // Why the file is not open: "Is a symbolic link", "Not a regular file" or the system's text.
    QString reason() const;
    // The opened file's status (owner, mode, size).
    const struct stat& info() const { return m_info; }
    int fd() const { return m_fd; }
    // Hands the descriptor over; the object no longer closes it.
    int release();

    // The rest of the file; nullopt on a read error or when it holds more than maxBytes (-1: no limit).
    std::optional<QByteArray> readAll(qint64 maxBytes = -1);

private:
    RegularFile() = default;

    int m_fd = -1;
    Status m_status = Status::Failed;
    int m_error = 0;
    struct stat m_info
    {};
};

// The bytes of path when it is (or, with Links::Follow, links to) a regular file of at most maxBytes;
// nullopt otherwise.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes,
                                          RegularFile::Links links = RegularFile::Links::Follow);

} // namespace platform::core
