// A stream that compresses the frames written to it into the samples of its source stream.
#pragma once

#include "platform/video/AviFile.h"
#include "platform/video/Compressor.h"
#include "platform/video/DibFrame.h"

#include <memory>

namespace platform::video {

class CompressedStream
{
public:
    // The compressor named by options.fccHandler on source; AVIERR_NOCOMPRESSOR when there is none.
    static HRESULT Make(std::shared_ptr<CompressedStream>& compressed, std::shared_ptr<AviStream> source,
                        const AVICOMPRESSOPTIONS& options);

    // The format of the frames to come, at position 0: opens the compressor and gives the source
    // stream the format of its samples.
    HRESULT SetFormat(qint32 pos, const DibFrame& input);
    // One frame of the format set, compressed into the source stream's sample pos.
    HRESULT Write(qint32 pos, const DibFrame& frame, quint32 flags);

    const std::shared_ptr<AviStream>& Source() const { return m_source; }

private:
    std::shared_ptr<AviStream> m_source;
    AVICOMPRESSOPTIONS m_options;
    std::unique_ptr<VideoCompressor> m_compressor;
    DibShape m_input;
    QByteArray m_sample;
};

} // namespace platform::video
