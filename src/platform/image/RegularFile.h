// Reading a photo file whole, without ever blocking on a FIFO or a device.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::image {

// The bytes of path when it is (or links to) a regular file of at most maxBytes; nullopt when it is
// missing, unreadable, a folder, a FIFO, a device or a socket, or larger than maxBytes.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

} // namespace platform::image
