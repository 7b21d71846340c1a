/*
 * Puts a compressor between bitmap frames and an AVI stream. Make checks that the codec is
 * available and records the options, and SetFormat opens the compressor for the first frame and
 * hands its output format to the source. Write then compresses each later frame of the same shape
 * into one sample of the source.
 */
#include "platform/video/CompressedStream.h"

namespace platform::video {

HRESULT CompressedStream::Make(std::shared_ptr<CompressedStream>& compressed, std::shared_ptr<AviStream> source,
                               const AVICOMPRESSOPTIONS& options)
{
    CompressorInfo info;
    if (!source)
        return AVIERR_BADPARAM;
    if (!ICGetInfo(options.fccHandler, info))
        return AVIERR_NOCOMPRESSOR;
    // This has to happen before the source joins a file, because SetHandler applies only until
    // then.
    source->SetHandler(options.fccHandler); // the dialog's choice when the caller named none
    auto made = std::make_shared<CompressedStream>();
    made->m_source = std::move(source);
    made->m_options = options;
    compressed = std::move(made);
    return AVIERR_OK;
}

HRESULT CompressedStream::SetFormat(qint32 pos, const DibFrame& input)
{
    if (pos != 0 || m_compressor)
        return AVIERR_UNSUPPORTED;
    const AVISTREAMINFO& info = m_source->Info();
    // The compressor takes whole frames per second: rate 30 over scale 1 gives 30, while 30000
    // over 1001 is refused.
    if (info.dwScale == 0 || info.dwRate == 0 || info.dwRate % info.dwScale != 0)
        return AVIERR_BADPARAM;
    HRESULT hr = AVIERR_OK;
    auto compressor = VideoCompressor::Open(m_options.fccHandler, input, static_cast<int>(info.dwRate / info.dwScale),
                                            m_options.dwQuality, &hr);
    if (!compressor)
        return hr;
    hr = m_source->SetFormat(0, compressor->OutputFormat());
    if (hr != AVIERR_OK)
        return hr;
    // The compressor is kept only after the source has taken its format, so a failed call leaves
    // SetFormat free to be tried again.
    m_compressor = std::move(compressor);
    m_input = input.shape();
    return AVIERR_OK;
}

HRESULT CompressedStream::Write(qint32 pos, const DibFrame& frame, quint32 flags)
{
    if (!m_compressor)
        return AVIERR_BADFORMAT;
    if (frame.shape() != m_input)
        return AVIERR_BADFORMAT; // the stream's format is the first frame's
    if (!m_source->IsAttached())
        return AVIERR_BADHANDLE;
    const HRESULT hr = m_compressor->Compress(frame, m_sample);
    if (hr != AVIERR_OK)
        return hr;
    // m_sample is reused from frame to frame and holds the bytes of the last compressed frame.
    return m_source->Write(pos, m_sample.constData(), static_cast<qint32>(m_sample.size()), flags);
}

} // namespace platform::video
