#include "browser/core/PictureField.h"

#include "platform/db/ADORecordset.h"
#include "platform/oleauto/Variant.h"

namespace browser {

namespace {

// Hands the bytes of an array variant to use; NotBytes for any other value.
template<typename Use>
PictureRead WithPictureBytes(platform::db::CADORecordset& rs, const QString& field, Use use)
{
    const long size = rs.GetFieldActualSize(field);
    if (size == 0)
        return PictureRead::Empty;
    platform::oleauto::Variant chunk = rs.GetFieldChunk(field, size);
    platform::oleauto::SafeArray* array = chunk.parray();
    if (chunk.vt() != platform::oleauto::VT_BYTE_ARRAY || !array)
        return PictureRead::NotBytes;
    const auto* data = static_cast<const platform::image::BYTE*>(array->AccessData());
    const auto count = static_cast<platform::image::DWORD>(qMin<qsizetype>(size, array->GetCount()));
    use(data, count);
    array->UnaccessData();
    return PictureRead::Read;
}

} // namespace

PictureRead ReadPictureField(platform::db::CADORecordset& rs, const QString& field, platform::image::CxImage& image)
{
    return WithPictureBytes(rs, field, [&](const platform::image::BYTE* data, platform::image::DWORD count) {
        image = platform::image::CxImage(data, count, platform::image::CXIMAGE_FORMAT_UNKNOWN);
    });
}

PictureRead ReadPictureBytes(platform::db::CADORecordset& rs, const QString& field, QByteArray& bytes)
{
    return WithPictureBytes(rs, field, [&](const platform::image::BYTE* data, platform::image::DWORD count) {
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count));
    });
}

} // namespace browser
