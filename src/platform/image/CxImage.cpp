#include "platform/image/CxImage.h"

#include "platform/core/RegularFile.h"
#include "platform/image/JpegDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QtEndian>

#include <optional>

namespace platform::image {

namespace {

// The reader's format for an image type; an empty name lets the reader detect it. nullopt for a
// type that the kit does not know.
std::optional<QByteArray> FormatOf(DWORD imageType)
{
    switch (imageType) {
    case CXIMAGE_FORMAT_UNKNOWN:
        return QByteArray();
    case CXIMAGE_FORMAT_BMP:
        return QByteArrayLiteral("bmp");
    case CXIMAGE_FORMAT_GIF:
        return QByteArrayLiteral("gif");
    case CXIMAGE_FORMAT_JPG:
        return QByteArrayLiteral("jpeg");
    case CXIMAGE_FORMAT_PNG:
        return QByteArrayLiteral("png");
    default:
        return std::nullopt;
    }
}

bool IsJpeg(const QByteArray& format)
{
    return format == "jpeg" || format == "jpg";
}

bool IsPhotoFormat(const QByteArray& format)
{
    return IsJpeg(format) || format == "bmp" || format == "gif" || format == "png";
}

// A GIF's logical screen, from its header: the reader decodes into a canvas of that size whatever its
// frames declare, and its size() does not report it. Invalid when the header is short.
QSize GifScreenSize(const QByteArray& header)
{
    if (header.size() < 10)
        return QSize();
    const char* screen = header.constData() + 6;
    return QSize(qFromLittleEndian<quint16>(screen), qFromLittleEndian<quint16>(screen + 2));
}

// Whether a picture of this declared size decodes within the kit's budget; the reader's own
// allocation limit still applies to those that do.
bool WithinBudget(QSize size, const QByteArray& format)
{
    if (size.isEmpty())
        return false;
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels <= (IsJpeg(format) ? CxImage::kScaledDecodePixels : CxImage::kFullDecodePixels);
}

// Pixels in one of the two formats that QPainter draws without a conversion.
QImage Drawable(QImage image)
{
    const QImage::Format target = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != target)
        image.convertTo(target);
    return image;
}

} // namespace

CxImage::CxImage(DWORD /*imageType*/)
{
}

CxImage::CxImage(const BYTE* buffer, DWORD size, DWORD imageType)
{
    if (!buffer || size == 0)
        return;
    // The raw view lives only during decoding; the decoded pixels are our own.
    Decode(QByteArray::fromRawData(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size)), imageType);
}

bool CxImage::Load(const QString& fileName, DWORD imageType)
{
    m_image = QImage();
    std::optional<QByteArray> bytes = platform::core::ReadRegularFile(fileName, kMaxFileBytes);
    return bytes && Decode(*bytes, imageType);
}

bool CxImage::CreateFromImage(const QImage& source)
{
    m_image = QImage();
    if (source.isNull())
        return false;
    // A deep copy: the source may wrap memory that its owner frees right after this call.
    m_image = Drawable(source.copy());
    return !m_image.isNull();
}

bool CxImage::Draw(QPainter* painter, const QRect& target, const QRect* clip, bool smooth) const
{
    if (!painter || !m_enabled || m_image.isNull() || target.isEmpty())
        return false;
    painter->save();
    if (clip)
        painter->setClipRect(*clip, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter->drawImage(target, m_image);
    painter->restore();
    return true;
}

QSize CxImage::DecodeLimit()
{
    QSize limit(1920, 1200);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Screens belong to the GUI thread; elsewhere the fixed limit applies.
    if (app && QThread::currentThread() == app->thread()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            limit = limit.expandedTo((QSizeF(screen->size()) * screen->devicePixelRatio()).toSize());
    }
    return limit;
}

bool CxImage::Decode(const QByteArray& bytes, DWORD imageType)
{
    m_image = QImage();
    const std::optional<QByteArray> format = FormatOf(imageType);
    if (!format)
        return false;
    QByteArray data = bytes;
    QBuffer device(&data);
    if (!device.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = device.peek(10);
    QImageReader reader(&device, *format);
    reader.setDecideFormatFromContent(format->isEmpty());
    if (!IsPhotoFormat(reader.format()))
        return false;

    // Refused by the size the header declares, before any pixel is decoded.
    QSize full = reader.size();
    if (reader.format() == "gif")
        full = full.expandedTo(GifScreenSize(header));
    if (!WithinBudget(full, reader.format()))
        return false;
    // Large photos are decoded at a size that fits the screen; the JPEG reader then scales while
    // decoding, so a 40-megapixel photo costs neither the time nor the memory of its full size.
    const QSize limit = DecodeLimit();
    if (full.width() > limit.width() || full.height() > limit.height()) {
        reader.setScaledSize(full.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    } else if (IsJpeg(reader.format())) {
        // The common colour photo goes straight into drawable pixels, without the reader's
        // conversion of every line; the reader takes whatever that path leaves.
        if (std::optional<QImage> direct = DecodeYCbCrJpeg(bytes)) {
            m_image = std::move(*direct);
            return true;
        }
    }

    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return false;
    m_image = Drawable(std::move(decoded));
    return true;
}

} // namespace platform::image
