// A packed device-independent bitmap: header, palette and bits in one block of memory.
#pragma once

#include "platform/video/VfwTypes.h"

#include <QByteArray>

#include <optional>

namespace platform::video {

// What frames sharing one stream format have in common.
struct DibShape
{
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    quint32 paletteCount = 0;
    bool operator==(const DibShape&) const = default;
};

class DibFrame
{
public:
    // Reads the layout of size bytes at data. nullopt, with the reason in *error, when the header is
    // short or unsupported (uncompressed 1, 4, 8, 16, 24 or 32 bits only) or the block is shorter than
    // its header, palette and rows say. data must stay valid while the frame is used.
    static std::optional<DibFrame> read(const quint8* data, qint64 size, HRESULT* error = nullptr);

    const BITMAPINFOHEADER& header() const { return m_header; }
    int width() const { return m_header.biWidth; }
    int height() const { return m_height; } // rows, always positive
    bool topDown() const { return m_header.biHeight < 0; }
    int bitCount() const { return m_header.biBitCount; }
    // biClrUsed, or 2^bits when that is 0 at 8 bits or fewer.
    quint32 paletteCount() const { return m_paletteCount; }
    const RGBQUAD* palette() const { return reinterpret_cast<const RGBQUAD*>(m_data + m_header.biSize); }
    // A stored row, padded to a multiple of 4 bytes.
    qint64 stride() const { return m_stride; }
    qint64 imageSize() const { return m_stride * m_height; }
    const quint8* bits() const { return m_data + m_bitsOffset; }
    // Row y counted from the top of the picture.
    const quint8* row(int y) const { return bits() + m_stride * (topDown() ? y : m_height - 1 - y); }

    // The header and palette as stored in front of the bits.
    QByteArray format() const;
    DibShape shape() const { return {width(), height(), topDown(), bitCount(), paletteCount()}; }

    // Row y from the top as B, G, R bytes (width * 3 of them) in out; palette indexes are looked up in
    // palette (count entries), the frame's own palette when that is null.
    void rowToBgr(int y, quint8* out, const RGBQUAD* palette = nullptr, quint32 count = 0) const;

private:
    DibFrame() = default;

    BITMAPINFOHEADER m_header;
    const quint8* m_data = nullptr;
    int m_height = 0;
    quint32 m_paletteCount = 0;
    qint64 m_stride = 0;
    qint64 m_bitsOffset = 0;
};

} // namespace platform::video
