// The video compressors: libavcodec's encoders that an AVI file can hold, and "DIB " (uncompressed).
#pragma once

#include "platform/video/DibFrame.h"
#include "platform/video/VfwTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace platform::video {

struct CompressorInfo
{
    FOURCC fccHandler = 0;
    QString name;        // the encoder's short name ("mjpeg"), "DIB " for uncompressed frames
    QString description; // what the choice dialog shows
    bool takesQuality = false;
    qint32 defaultQuality = ICQUALITY_DEFAULT; // 0 to 10000 when takesQuality
};

// The compressors present, "DIB " first.
const QList<CompressorInfo>& AvailableCompressors();
// false when no compressor has this code; info untouched then.
bool ICGetInfo(FOURCC fccHandler, CompressorInfo& info);

// Compresses frames of one format into key-frame samples.
class VideoCompressor
{
public:
    virtual ~VideoCompressor() = default;

    // A compressor for frames of input's format at rate frames per second; quality 0 to 10000, or
    // ICQUALITY_DEFAULT. nullptr and *error when there is no such compressor or it refuses the format.
    static std::unique_ptr<VideoCompressor> Open(FOURCC fccHandler, const DibFrame& input, int rate, qint32 quality,
                                                 HRESULT* error = nullptr);

    // The stream format of the samples: a bitmap information header (and palette or codec data).
    virtual QByteArray OutputFormat() const = 0;
    // One frame of the input format into one sample.
    virtual HRESULT Compress(const DibFrame& frame, QByteArray& sample) = 0;
};

} // namespace platform::video
