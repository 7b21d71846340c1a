// A picture held as bytes in a field of the current row.
#pragma once

#include "platform/image/CxImage.h"

#include <QString>

namespace platform::db {
class CADORecordset;
}

namespace browser {

enum class PictureRead {
    Empty,    // the field's length is 0
    NotBytes, // its value is not an array of bytes
    Read,     // the image was set from the bytes (an empty image when they do not decode)
};

// Reads the field's bytes by their actual size and decodes them into image. Raises the database
// layer's errors.
PictureRead ReadPictureField(platform::db::CADORecordset& rs, const QString& field, platform::image::CxImage& image);

} // namespace browser
