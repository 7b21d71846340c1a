// Test frames as packed bitmaps, and reading written AVI files back with ffprobe, ffmpeg and a RIFF walk.
#pragma once

#include "platform/oleauto/GlobalBlock.h"
#include "platform/video/VfwTypes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace avitest {

struct DibSpec
{
    int width = 0;
    int height = 0; // negative: top-down rows
    int bits = 24;
    quint32 clrUsed = 0;
    quint32 paletteEntries = 0; // written after the header; 0 at <= 8 bits: 2^bits
};

// A packed bitmap whose pixels vary with x, y and seed; the block holds exactly header, palette, bits.
QByteArray MakeDib(const DibSpec& shape, int seed);
std::shared_ptr<platform::oleauto::GlobalBlock> ToBlock(const QByteArray& bytes);
// The picture of a packed bitmap as top-down B, G, R rows without padding.
QByteArray DibToBgr(const QByteArray& dib);

// ffprobe's streams and format of the file (show_streams, count_frames); nullopt when it fails.
std::optional<QJsonObject> Probe(const QString& path);
// The video frames of the file decoded by ffmpeg to bgr24; empty when decoding fails.
QByteArray DecodeBgr(const QString& path);
// Mean absolute difference of two equally long byte strings.
double MeanDifference(const QByteArray& a, const QByteArray& b);

// The chunks of a RIFF file, depth first, each with its path of list types ("hdrl/strl/strh").
struct Chunk
{
    QString path;
    QByteArray id;
    QByteArray data;
};
std::vector<Chunk> ReadRiff(const QString& path);
std::vector<Chunk> ChunksOf(const std::vector<Chunk>& chunks, const QByteArray& id);
quint32 U32(const QByteArray& data, int offset);
qint16 I16(const QByteArray& data, int offset);

// Files in folder, sorted.
QStringList FilesIn(const QString& folder);

} // namespace avitest
