/*
 * Builds test bitmaps as packed DIBs (header, palette, pixel rows) and reads written video files
 * back for checking. DibToBgr turns a packed bitmap into plain top-down BGR, which MeanDifference
 * can compare with ffmpeg's bgr24 decode of the file. Probe returns ffprobe's JSON, and ReadRiff
 * flattens the RIFF chunk tree into a list whose paths name the enclosing list types. Both
 * external tools run synchronously with a timeout.
 */
#include "AviTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace avitest {

using platform::video::BITMAPINFOHEADER;

QByteArray MakeDib(const DibSpec& shape, int seed)
{
    BITMAPINFOHEADER h;
    h.biWidth = shape.width;
    h.biHeight = shape.height;
    h.biBitCount = static_cast<quint16>(shape.bits);
    h.biClrUsed = shape.clrUsed;
    // At 8 bits or fewer a zero count means clrUsed if set, else the full 2^bits table (256 at 8
    // bits). Above 8 bits there is no palette unless one is asked for.
    quint32 entries = shape.paletteEntries;
    if (entries == 0 && shape.bits <= 8)
        entries = shape.clrUsed ? shape.clrUsed : 1u << shape.bits;
    const int rows = std::abs(shape.height);
    // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes.
    const int stride = ((shape.width * shape.bits + 31) / 32) * 4;
    QByteArray out(reinterpret_cast<const char*>(&h), sizeof h);
    for (quint32 i = 0; i < entries; ++i) {
        // Entries are B, G, R, reserved, derived from the index; the char casts wrap past 255.
        const char entry[4] = {static_cast<char>(i * 7), static_cast<char>(255 - i), static_cast<char>(i * 3), 0};
        out.append(entry, 4);
    }
    QByteArray bits(stride * rows, '\0');
    // Indices must fit both the palette and the bit depth. With 0 colours every pixel uses index
    // 0.
    const quint32 colours = shape.bits <= 8 ? std::min<quint32>(entries, 1u << shape.bits) : 0;
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<quint8*>(bits.data()) + y * stride;
        for (int x = 0; x < shape.width; ++x) {
            // Smooth in x and y so that a lossy codec stays close.
            const int v = x * 200 / std::max(63, shape.width - 1) + seed * 8;
            const int w = y * 200 / std::max(63, rows - 1) + 20;
            switch (shape.bits) {
            case 24:
            case 32: {
                quint8* p = row + x * (shape.bits / 8);
                p[0] = static_cast<quint8>(v);
                p[1] = static_cast<quint8>(w);
                p[2] = static_cast<quint8>((v + w) / 2);
                if (shape.bits == 32)
                    p[3] = 0;
                break;
            }
            case 16: {
                // Five bits each: v goes into bits 10 to 14 and 0 to 4, w into 5 to 9. It is
                // stored low byte first.
                const quint16 c = static_cast<quint16>(((v >> 3) << 10) | ((w >> 3) << 5) | (v >> 3));
                row[x * 2] = static_cast<quint8>(c & 0xff);
                row[x * 2 + 1] = static_cast<quint8>(c >> 8);
                break;
            }
            default: {
                const int perByte = 8 / shape.bits;
                const quint32 index = colours ? static_cast<quint32>(x + y + seed) % colours : 0;
                // Pixels fill each byte from the high bits: at 4 bits, x = 0 shifts by 4 and x = 1
                // by 0. The buffer starts zeroed, so OR suffices.
                row[x / perByte] |= static_cast<quint8>(index << (8 - shape.bits * (x % perByte + 1)));
            }
            }
        }
    }
    out.append(bits);
    return out;
}

std::shared_ptr<platform::oleauto::GlobalBlock> ToBlock(const QByteArray& bytes)
{
    auto block = platform::oleauto::GlobalBlock::Alloc(bytes.size());
    std::memcpy(block->Lock(), bytes.constData(), static_cast<size_t>(bytes.size()));
    block->Unlock();
    return block;
}

QByteArray DibToBgr(const QByteArray& dib)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.constData(), sizeof h);
    const int rows = std::abs(h.biHeight);
    const int stride = ((h.biWidth * h.biBitCount + 31) / 32) * 4;
    // Palette length is biClrUsed, else 2^bits at 8 bits or fewer, else none. The pixel rows
    // follow directly after it.
    const quint32 entries = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0);
    const auto* palette = reinterpret_cast<const quint8*>(dib.constData()) + h.biSize;
    const auto* bits = palette + 4 * entries;
    QByteArray out;
    for (int y = 0; y < rows; ++y) {
        // A positive height stores rows bottom-up, so output row 0 comes from the last stored row.
        const quint8* row = bits + stride * (h.biHeight < 0 ? y : rows - 1 - y);
        for (int x = 0; x < h.biWidth; ++x) {
            quint8 b = 0, g = 0, r = 0;
            if (h.biBitCount >= 24) {
                const quint8* p = row + x * (h.biBitCount / 8);
                b = p[0], g = p[1], r = p[2];
            } else if (h.biBitCount == 16) {
                const int c = row[x * 2] | (row[x * 2 + 1] << 8);
                // Widens 5 bits to 8 by repeating the top bits: 31 becomes 255 and 16 becomes 128
                // | 4 = 132.
                auto five = [](int v) { return static_cast<quint8>((v << 3) | (v >> 2)); };
                b = five(c & 31), g = five((c >> 5) & 31), r = five((c >> 10) & 31);
            } else {
                const int perByte = 8 / h.biBitCount;
                const int index =
                    (row[x / perByte] >> (8 - h.biBitCount * (x % perByte + 1))) & ((1 << h.biBitCount) - 1);
                b = palette[index * 4], g = palette[index * 4 + 1], r = palette[index * 4 + 2];
            }
            out.append(static_cast<char>(b)).append(static_cast<char>(g)).append(static_cast<char>(r));
        }
    }
    return out;
}

std::optional<QJsonObject> Probe(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-show_streams"), QStringLiteral("-show_format"), QStringLiteral("-of"),
                 QStringLiteral("json"), path});
    // -count_frames makes ffprobe decode the streams to count frames. A timeout after 60 s or a
    // non-zero exit gives nullopt.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(probe.readAllStandardOutput());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

QByteArray DecodeBgr(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
                  QStringLiteral("0:v:0"), QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("bgr24"), QStringLiteral("-")});
    // Only the first video stream is mapped; all its frames come out back to back.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

double MeanDifference(const QByteArray& a, const QByteArray& b)
{
    // 1e9 is far above any real mean, which is at most 255, so a length mismatch or empty input
    // fails any threshold.
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    qint64 sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<quint8>(a[i]) - static_cast<quint8>(b[i]));
    return static_cast<double>(sum) / static_cast<double>(a.size());
}

quint32 U32(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint16 I16(const QByteArray& data, int offset)
{
    return qFromLittleEndian<qint16>(data.constData() + offset);
}

namespace {

void Walk(const QByteArray& file, qint64 begin, qint64 end, const QString& path, std::vector<Chunk>& out)
{
    qint64 at = begin;
    // Each chunk is a 4-byte id and a little-endian 32-bit size, then its data. A chunk running
    // past end stops the walk at this level.
    while (at + 8 <= end) {
        const QByteArray id = file.mid(at, 4);
        // Held as qint64 so that at + 8 + size cannot overflow for sizes up to 4 GiB.
        const qint64 size = U32(file, static_cast<int>(at + 4));
        if (at + 8 + size > end)
            return;
        // LIST and RIFF carry a 4-byte type before their children, so the recursion starts at +12
        // and adds the type to the path.
        if (id == "LIST" || id == "RIFF") {
            const QString type = QString::fromLatin1(file.mid(at + 8, 4));
            Walk(file, at + 12, at + 8 + size, path.isEmpty() ? type : path + QLatin1Char('/') + type, out);
        } else {
            out.push_back({path, id, file.mid(at + 8, size)});
        }
        // Data is padded to an even length: a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size % 2);
    }
}

} // namespace

std::vector<Chunk> ReadRiff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<Chunk> chunks;
    // The whole file is read into memory; a file that cannot be opened gives an empty list.
    Walk(bytes, 0, bytes.size(), QString(), chunks);
    return chunks;
}

std::vector<Chunk> ChunksOf(const std::vector<Chunk>& chunks, const QByteArray& id)
{
    std::vector<Chunk> out;
    for (const Chunk& c : chunks) {
        if (c.id == id)
            out.push_back(c);
    }
    return out;
}

QStringList FilesIn(const QString& folder)
{
    // Includes subfolders and hidden entries, excludes . and .., and sorts by name.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace avitest
