/*
 * Reads a BMP file and turns it into a packed bitmap in a GlobalBlock. The 14-byte file header is
 * dropped, the information header and palette are kept, and the pixel bits are placed directly
 * after the palette. The picture's width and absolute height are reported back to the caller.
 */
#include "BmpFrame.h"

#include "platform/video/VfwTypes.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace avitool {

using platform::video::BITMAPINFOHEADER;

std::shared_ptr<platform::oleauto::GlobalBlock> ReadBmpFrame(const QString& path, QString* problem, int* width,
                                                             int* height)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // The file header is 14 bytes long, and the offset of the pixel bits is stored little-endian
    // at byte 10.
    constexpr qsizetype fileHeader = 14;
    if (bytes.size() < fileHeader + qsizetype(sizeof(BITMAPINFOHEADER)) || !bytes.startsWith("BM")) {
        *problem = QStringLiteral("not a BMP file");
        return nullptr;
    }
    BITMAPINFOHEADER h;
    // The header is copied out rather than cast in place, because the byte array gives no
    // alignment for the struct.
    std::memcpy(&h, bytes.constData() + fileHeader, sizeof h);
    const quint32 bitsOffset = qFromLittleEndian<quint32>(bytes.constData() + 10);

    // The bits follow the palette at once in a packed bitmap; a BMP file may leave a gap before them.
    const qint64 entries = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? qint64(1) << h.biBitCount : 0);
    // Each palette entry is 4 bytes. For example, an 8-bit bitmap with biClrUsed 0 and a 40-byte
    // header gives 40 + 4*256 = 1064 bytes.
    const qint64 headerAndPalette = qint64(h.biSize) + 4 * entries;
    QByteArray packed;
    // The bits are moved only if their offset lies past the header and palette and inside the
    // file; otherwise everything after the file header is copied unchanged.
    if (bitsOffset >= fileHeader + headerAndPalette && bitsOffset <= bytes.size()
        && fileHeader + headerAndPalette <= bytes.size()) {
        packed = bytes.mid(fileHeader, static_cast<qsizetype>(headerAndPalette)) + bytes.mid(bitsOffset);
    } else {
        packed = bytes.mid(fileHeader); // left to the writer's checks
    }
    auto block = platform::oleauto::GlobalBlock::Alloc(packed.size());
    if (!block) {
        *problem = QStringLiteral("out of memory");
        return nullptr;
    }
    // The block is locked only for the copy.
    std::memcpy(block->Lock(), packed.constData(), static_cast<size_t>(packed.size()));
    block->Unlock();
    *width = h.biWidth;
    *height = std::abs(h.biHeight);
    return block;
}

} // namespace avitool
