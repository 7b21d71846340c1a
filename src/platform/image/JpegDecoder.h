// Full-size decoding of the common colour JPEG straight into the drawable pixel format.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace platform::image {

// Decodes a baseline or progressive YCbCr JPEG at its own size into Format_RGB32, with the same
// pixels and resolution as Qt's reader gives after a conversion to that format. nullopt for anything
// it leaves to Qt's reader: other colour spaces, metadata that the reader would keep (comments, EXIF,
// ICC profiles), and data that libjpeg refuses.
std::optional<QImage> DecodeYCbCrJpeg(const QByteArray& bytes);

} // namespace platform::image
