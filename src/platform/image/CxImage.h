// An image decoded from a file or a memory block, drawn stretched into a rectangle.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QByteArray;
class QPainter;

namespace platform::image {

using DWORD = std::uint32_t;
using BYTE = unsigned char;

// Image types: 0 detects the format from the data.
enum : DWORD {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
};

class CxImage
{
public:
    // An empty image: not valid, enabled.
    explicit CxImage(DWORD imageType = CXIMAGE_FORMAT_UNKNOWN);
    // Decodes the block now; the image keeps no reference to it. Undecodable bytes give an empty image.
    CxImage(const BYTE* buffer, DWORD size, DWORD imageType);

    CxImage(const CxImage&) = default;
    CxImage& operator=(const CxImage&) = default;
    CxImage(CxImage&&) noexcept = default;
    CxImage& operator=(CxImage&&) noexcept = default;
    ~CxImage() = default;

    // Replaces the image with the decoded file; false (and an empty image) when the file is missing,
    // unreadable, not a regular file (FIFOs and devices count as missing, without blocking) or does
    // not decode.
    bool Load(const QString& fileName, DWORD imageType = CXIMAGE_FORMAT_UNKNOWN);
    // Empties the image, then copies the pixels of source; false with an empty image for a null source.
    bool CreateFromImage(const QImage& source);

    bool IsValid() const { return !m_image.isNull(); }
    DWORD GetWidth() const { return static_cast<DWORD>(m_image.width()); }
    DWORD GetHeight() const { return static_cast<DWORD>(m_image.height()); }

    // Draws the whole image stretched to target (clip: optional clip rectangle). Draws nothing and
    // returns false when the image is empty or disabled.
    bool Draw(QPainter* painter, const QRect& target, const QRect* clip = nullptr, bool smooth = false) const;
    // A disabled image draws nothing until it is enabled again.
    void Enable(bool enable = true) { m_enabled = enable; }
    bool IsEnabled() const { return m_enabled; }

    const QImage& Image() const { return m_image; }

    // The largest picture, by the size its header declares, that is decoded at all, so that the two
    // photos of a selection decode within about half a second. Qt decodes PNG, GIF and BMP at full
    // size before scaling; JPEG decodes at a fraction of its size and costs much less per pixel.
    // Larger pictures do not decode.
    static constexpr qint64 kFullDecodePixels = 6'000'000;
    static constexpr qint64 kScaledDecodePixels = 100'000'000;
    // Files larger than this are not read.
    static constexpr qint64 kMaxFileBytes = 64 << 20;

    // Photos larger than this are decoded scaled down to fit it, keeping their aspect ratio: at least
    // 1920 x 1200, or the primary screen's size in device pixels when that is larger.
    static QSize DecodeLimit();

private:
    bool Decode(const QByteArray& bytes, DWORD imageType);

    QImage m_image;
    bool m_enabled = true;
};

} // namespace platform::image
