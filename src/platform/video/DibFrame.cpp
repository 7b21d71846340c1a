/*
 * Parses a packed bitmap block in place. read checks the header, works out the row count, row
 * stride, palette size and offset of the pixel bits, and keeps a pointer to the caller's memory
 * rather than copying it. format and rowToBgr then work only from those fields, so they need a
 * frame that read returned and memory that is still alive.
 */
#include "platform/video/DibFrame.h"

#include <cstring>
#include <limits>

namespace platform::video {

std::optional<DibFrame> DibFrame::read(const quint8* data, qint64 size, HRESULT* error)
{
    // Writes the reason only when the caller passed an error pointer, and always yields nullopt,
    // so each check rejects with one return.
    auto fail = [error](HRESULT hr) -> std::optional<DibFrame> {
        if (error)
            *error = hr;
        return std::nullopt;
    };
    if (!data || size < static_cast<qint64>(sizeof(BITMAPINFOHEADER)))
        return fail(AVIERR_BADSIZE);
    DibFrame frame;
    // Copying the header out means nothing depends on how data is aligned; the block must still
    // hold the full 40 bytes first.
    std::memcpy(&frame.m_header, data, sizeof frame.m_header);
    const BITMAPINFOHEADER& h = frame.m_header;
    // biSize may exceed 40; the palette starts after biSize bytes, so those bytes must lie inside
    // the block.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size)
        return fail(AVIERR_BADSIZE);
    const int bits = h.biBitCount;
    if (h.biCompression != BI_RGB || h.biPlanes != 1
        || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(AVIERR_UNSUPPORTED);
    // A negative height means top-down rows; the minimum int is refused because negating it below
    // would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<qint32>::min())
        return fail(AVIERR_BADFORMAT);

    frame.m_paletteCount = h.biClrUsed;
    // Example: 8 bits with biClrUsed 0 gives 256 entries, while 24 bits with 0 gives no palette.
    if (frame.m_paletteCount == 0 && bits <= 8)
        frame.m_paletteCount = 1u << bits;
    if (bits <= 8 && frame.m_paletteCount > (1u << bits))
        return fail(AVIERR_BADFORMAT);

    frame.m_data = data;
    frame.m_height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes. The 64-bit product cannot overflow.
    frame.m_stride = ((static_cast<qint64>(h.biWidth) * bits + 31) / 32) * 4;
    // Example: a 40-byte header with 256 entries puts the bits at 40 + 1024 = 1064.
    frame.m_bitsOffset = static_cast<qint64>(h.biSize) + 4 * static_cast<qint64>(frame.m_paletteCount);
    // Comparing against size minus the offset avoids forming the sum of offset and image size.
    if (frame.m_bitsOffset > size || frame.imageSize() > size - frame.m_bitsOffset)
        return fail(AVIERR_BADSIZE);
    return frame;
}

QByteArray DibFrame::format() const
{
    // The copy ends where the bits begin: header and palette only.
    return QByteArray(reinterpret_cast<const char*>(m_data), static_cast<qsizetype>(m_bitsOffset));
}

void DibFrame::rowToBgr(int y, quint8* out, const RGBQUAD* palette, quint32 count) const
{
    const quint8* in = row(y);
    const int w = width();
    switch (bitCount()) {
    case 24:
        std::memcpy(out, in, static_cast<size_t>(w) * 3);
        return;
    case 32:
        for (int x = 0; x < w; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
        return;
    case 16: // X1R5G5B5, little-endian
        for (int x = 0; x < w; ++x, in += 2, out += 3) {
            // Assembled from two bytes, so the result does not depend on the host's byte order.
            const quint16 v = static_cast<quint16>(in[0] | (in[1] << 8));
            // Widens 5 bits to 8 by repeating the top bits: 31 gives 248 | 7 = 255 and 0 stays 0.
            const auto five = [](int c) { return static_cast<quint8>((c << 3) | (c >> 2)); };
            out[0] = five(v & 0x1f);
            out[1] = five((v >> 5) & 0x1f);
            out[2] = five((v >> 10) & 0x1f);
        }
        return;
    default: {
        const int bits = bitCount();
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        const RGBQUAD* pal = palette ? palette : this->palette();
        // A caller's palette is bounded by its count; otherwise the frame's own entry count bounds
        // the indexes.
        const quint32 entries = palette ? count : m_paletteCount;
        for (int x = 0; x < w; ++x, out += 3) {
            // Pixels fill a byte from its high bits: at 4 bits x = 0 uses shift 4 and x = 1 uses
            // shift 0; at 1 bit x = 0 uses shift 7.
            const int shift = 8 - bits * (x % perByte + 1);
            const quint32 index = static_cast<quint32>((in[x / perByte] >> shift) & mask);
            // An index past the palette's end gives black instead of a read beyond it.
            if (index < entries) {
                out[0] = pal[index].rgbBlue;
                out[1] = pal[index].rgbGreen;
                out[2] = pal[index].rgbRed;
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
        return;
    }
    }
}

} // namespace platform::video
