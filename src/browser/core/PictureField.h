// A picture held as bytes in a field of the current row.
#pragma once

#include "platform/image/CxImage.h"

#include <QByteArray>
#include <QString>

namespace platform::db {
class CADORecordset;
}

namespace browser {

enum class PictureRead {
    Empty,     // the field's length is 0
    NotBytes,  // its value is not an array of bytes
    Read,      // the bytes were read; the image, set from them, is empty when they do not decode
};

// Reads the field's bytes by their actual size, undecoded. Raises the database layer's errors.
PictureRead ReadPictureBytes(platform::db::CADORecordset& rs, const QString& field, QByteArray& bytes);

// Reads the field's bytes by their actual size and decodes them into image. Raises the database
// layer's errors.
PictureRead ReadPictureField(platform::db::CADORecordset& rs, const QString& field, platform::image::CxImage& image);

} // namespace browser
