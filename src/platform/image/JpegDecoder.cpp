#include "platform/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform::image {

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void ExitOnError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (a truncated stream, for one) let decoding go on quietly, as with Qt's reader.
void IgnoreMessage(j_common_ptr)
{
}

// Markers whose contents Qt's reader turns into image metadata.
bool HasKeptMetadata(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_COM || marker->marker == JPEG_APP0 + 1 || marker->marker == JPEG_APP0 + 2)
            return true;
    }
    return false;
}

// The body of the decode, apart from the set-up so that no object with a destructor lives across
// the long jump.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& errors, const QByteArray& bytes, QImage& image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    if (cinfo.jpeg_color_space != JCS_YCbCr || cinfo.num_components != 3 || HasKeptMetadata(cinfo))
        return false;
    // RGB32 is 0xffRRGGBB, on little-endian machines the bytes B, G, R, 0xff.
    cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    if (!jpeg_start_decompress(&cinfo))
        return false;
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    if (cinfo.density_unit == 1) {
        image.setDotsPerMeterX(int(100. * cinfo.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * cinfo.Y_density / 2.54));
    } else if (cinfo.density_unit == 2) {
        image.setDotsPerMeterX(int(100. * cinfo.X_density));
        image.setDotsPerMeterY(int(100. * cinfo.Y_density));
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

std::optional<QImage> DecodeYCbCrJpeg(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitOnError;
    errors.base.output_message = IgnoreMessage;
    QImage image;
    const bool decoded = Decode(cinfo, errors, bytes, image);
    jpeg_destroy_decompress(&cinfo);
    if (!decoded)
        return std::nullopt;
    return image;
}

} // namespace platform::image
