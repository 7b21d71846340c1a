/*
 * Reads a binary field of the current row into an image, reporting whether the field was empty,
 * not a byte array, or handed to the decoder.
 */
#include "browser/core/PictureField.h"

#include "platform/db/ADORecordset.h"
#include "platform/oleauto/Variant.h"

namespace browser {

PictureRead ReadPictureField(platform::db::CADORecordset& rs, const QString& field, platform::image::CxImage& image)
{
    const long size = rs.GetFieldActualSize(field);
    if (size == 0)
        return PictureRead::Empty;
    platform::oleauto::Variant chunk = rs.GetFieldChunk(field, size);
    platform::oleauto::SafeArray* array = chunk.parray();
    if (chunk.vt() != platform::oleauto::VT_BYTE_ARRAY || !array)
        return PictureRead::NotBytes;
    const auto* data = static_cast<const platform::image::BYTE*>(array->AccessData());
    // Bytes beyond the array's own count are never read, even when the field's actual size is
    // larger.
    const auto count = static_cast<platform::image::DWORD>(qMin<qsizetype>(size, array->GetCount()));
    image = platform::image::CxImage(data, count, platform::image::CXIMAGE_FORMAT_UNKNOWN);
    array->UnaccessData();
    return PictureRead::Read;
}

} // namespace browser
