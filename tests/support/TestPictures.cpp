/*
 * Builds PNG files in memory for tests. TransparentPng writes the chunks by hand: an RGBA header,
 * one zlib stream of zeros and the end chunk. Because the stream is mostly copies of one deflated
 * megabyte, even very large pictures stay small. SolidPng instead lets QImage encode a filled
 * picture.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace testsupport {

namespace {

// A PNG chunk is a big-endian length, the four-letter type, the data, then a CRC-32 taken over
// type and data but not over the length.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char word[4];
    qToBigEndian<quint32>(quint32(data.size()), word);
    png.append(word, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), word);
    png.append(word, 4);
}

// count zero bytes as raw deflate blocks, ended by a full flush (repeatable) or as the final block.
QByteArray deflateZeros(qsizetype count, int flush)
{
    z_stream stream{};
    // Window bits of -15 give raw deflate with no zlib header or trailer, so the caller can join
    // blocks and add both itself.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray in(count, '\0');
    QByteArray out(count / 100 + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(in.data());
    stream.avail_in = uInt(count);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // A full flush ends byte-aligned and resets the dictionary, so a copy of this output can
    // follow itself and still decode.
    deflate(&stream, flush);
    out.resize(out.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray TransparentPng(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    appendChunk(png, "IHDR", header);
    // Every row is one filter byte plus four zero bytes per pixel. For example, 2 x 2 gives 2 * (1
    // + 8) = 18 bytes.
    const quint64 total = quint64(height) * (1 + quint64(width) * 4); // a filter byte per row
    constexpr qsizetype unit = 1 << 20;
    const QByteArray block = deflateZeros(unit, Z_FULL_FLUSH);
    // These are the two-byte zlib header in front of the raw deflate blocks; the Adler-32 trailer
    // follows at the end.
    QByteArray data("\x78\xda", 2);
    quint64 done = 0;
    // Whole megabyte blocks are added only while more than a megabyte remains, so the final
    // Z_FINISH block always gets 1 to 1048576 bytes, or 0 when width or height is 0.
    for (; total - done > quint64(unit); done += unit)
        data += block;
    data += deflateZeros(qsizetype(total - done), Z_FINISH);
    char adler[4]; // of zeros only: a stays 1, b is the count
    // Over zeros, Adler-32's a stays 1 and b grows by 1 per byte, so b is the count modulo 65521.
    // The 18-byte example gives 18 << 16 | 1.
    qToBigEndian<quint32>(quint32(total % 65521) << 16 | 1u, adler);
    data.append(adler, 4);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray SolidPng(QColor color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace testsupport
