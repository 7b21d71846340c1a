/*
 * Turns bitmap frames into encoded samples for an AVI stream. VideoCompressor::Open picks an
 * implementation by four-character code: the uncompressed code gets DibCompressor, which passes
 * the rows through. Each code in the candidate table gets AvCompressor, which converts rows with
 * the scaler into the encoder's pixel format and encodes every frame as a key frame through the
 * loaded libav functions. The compressors offered are listed from the same table, keeping only
 * encoders the loaded library provides, and the list is rebuilt when the library's generation
 * changes.
 */
#include "platform/video/Compressor.h"

#include "platform/video/AvLibrary.h"
#include "platform/video/VideoLog.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::video {

namespace {

// How the 0 to 10000 quality reaches an encoder: not at all, as a fixed quantiser scale, or as a
// constant rate factor.
enum class Quality { None, QScale, Crf };

struct Candidate
{
    FOURCC fcc;
    const char* encoder;
    Quality quality;
    AVPixelFormat preferred; // AV_PIX_FMT_NONE: the encoder's best match for the frames
    bool fullRange = false;  // JPEG's full-range YUV
};

// Encoders whose streams an AVI file holds under these codes, in the order the choice lists them.
const Candidate kCandidates[] = {
    {mmioFOURCC('M', 'J', 'P', 'G'), "mjpeg", Quality::QScale, AV_PIX_FMT_YUV420P, true},
    {mmioFOURCC('F', 'F', 'V', '1'), "ffv1", Quality::None, AV_PIX_FMT_NONE},
    {mmioFOURCC('H', 'F', 'Y', 'U'), "huffyuv", Quality::None, AV_PIX_FMT_NONE},
    {mmioFOURCC('F', 'F', 'V', 'H'), "ffvhuff", Quality::None, AV_PIX_FMT_NONE},
    {mmioFOURCC('F', 'M', 'P', '4'), "mpeg4", Quality::QScale, AV_PIX_FMT_YUV420P},
    {mmioFOURCC('X', 'V', 'I', 'D'), "libxvid", Quality::QScale, AV_PIX_FMT_YUV420P},
    {mmioFOURCC('D', 'I', 'V', '3'), "msmpeg4", Quality::QScale, AV_PIX_FMT_YUV420P},
    {mmioFOURCC('H', '2', '6', '4'), "libx264", Quality::Crf, AV_PIX_FMT_YUV420P},
    {mmioFOURCC('M', 'P', 'N', 'G'), "png", Quality::None, AV_PIX_FMT_RGB24},
    {mmioFOURCC('M', 'S', 'V', 'C'), "msvideo1", Quality::None, AV_PIX_FMT_NONE},
    {mmioFOURCC('c', 'v', 'i', 'd'), "cinepak", Quality::None, AV_PIX_FMT_NONE},
};

// Used when the caller asks for ICQUALITY_DEFAULT, and offered as the default for encoders that
// have a quality setting.
constexpr qint32 kDefaultQuality = 7500;

// Returns the first entry whose code matches, or nullptr for codes outside the table.
const Candidate* FindCandidate(FOURCC fcc)
{
    for (const Candidate& c : kCandidates) {
        if (SameFourCC(c.fcc, fcc))
            return &c;
    }
    return nullptr;
}

QByteArray BitmapHeader(const BITMAPINFOHEADER& h)
{
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h);
}

// "DIB ": the bits as stored, bottom-up, under the frame's own header and palette.
class DibCompressor final : public VideoCompressor
{
public:
    // The stream format is the frame's header with its size fields made consistent, followed by
    // the palette at four bytes an entry. A frame of 8 bits or fewer records its palette count in
    // biClrUsed.
    explicit DibCompressor(const DibFrame& input)
    {
        BITMAPINFOHEADER h = input.header();
        h.biSize = sizeof h;
        h.biHeight = input.height();
        h.biSizeImage = static_cast<quint32>(input.imageSize());
        h.biClrUsed = input.bitCount() <= 8 ? input.paletteCount() : h.biClrUsed;
        m_format = BitmapHeader(h);
        m_format.append(reinterpret_cast<const char*>(input.palette()),
                        static_cast<qsizetype>(4 * input.paletteCount()));
    }

    QByteArray OutputFormat() const override { return m_format; }

    HRESULT Compress(const DibFrame& frame, QByteArray& sample) override
    {
        const auto size = static_cast<qsizetype>(frame.imageSize());
        // Bottom-up frames are already in stored order and are copied whole.
        if (!frame.topDown()) {
            sample = QByteArray(reinterpret_cast<const char*>(frame.bits()), size);
            return AVIERR_OK;
        }
        sample.resize(size);
        const auto stride = static_cast<size_t>(frame.stride());
        // A top-down frame is flipped: with height 3, row 0 goes to the last slot and row 2 to the
        // first.
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(sample.data() + stride * static_cast<size_t>(frame.height() - 1 - y), frame.row(y), stride);
        return AVIERR_OK;
    }

private:
    QByteArray m_format;
};

class AvCompressor final : public VideoCompressor
{
public:
    // This also runs on an object whose Open failed midway and frees whatever was allocated; the
    // libav free functions accept null pointers.
    ~AvCompressor() override
    {
        m_av.sws_freeContext(m_sws);
        m_av.av_packet_free(&m_packet);
        m_av.av_frame_free(&m_frame);
        m_av.av_frame_free(&m_sourceFrame);
        m_av.avcodec_free_context(&m_context);
    }

    static std::unique_ptr<VideoCompressor> Open(const AvFunctions& av, const Candidate& candidate,
                                                 const DibFrame& input, int rate, qint32 quality, HRESULT* error)
    {
        // Each step runs only if the ones before it succeeded. On failure the object is destroyed
        // here and the code goes to *error.
        std::unique_ptr<AvCompressor> self(new AvCompressor(av, candidate));
        HRESULT hr = self->ChooseFormats(input);
        if (hr == AVIERR_OK)
            hr = self->OpenEncoder(input, rate, quality);
        if (hr == AVIERR_OK)
            hr = self->OpenScaler();
        if (hr != AVIERR_OK) {
            *error = hr;
            return nullptr;
        }
        self->m_format = self->StreamFormat();
        return self;
    }

    QByteArray OutputFormat() const override { return m_format; }

    HRESULT Compress(const DibFrame& frame, QByteArray& sample) override
    {
        const uint8_t* source[4] = {};
        int sourceStride[4] = {};
        // Rows reach the scaler in one of three ways. Top-down 24- or 32-bit frames go directly
        // with their stride, and bottom-up ones are copied into m_bgr in row order without
        // padding. Any other depth is expanded through the stream's palette to three bytes a
        // pixel, which matches the BGR24 source format chosen for it.
        if ((frame.bitCount() == 24 || frame.bitCount() == 32) && frame.topDown()) {
            source[0] = frame.bits();
            sourceStride[0] = static_cast<int>(frame.stride());
        } else if (frame.bitCount() == 24 || frame.bitCount() == 32) {
            // Rows turned top-down here: the scaler misplaces subsampled chroma with a negative stride.
            const size_t rowBytes = static_cast<size_t>(frame.width()) * (frame.bitCount() / 8);
            m_bgr.resize(rowBytes * static_cast<size_t>(frame.height()));
            for (int y = 0; y < frame.height(); ++y)
                std::memcpy(m_bgr.data() + rowBytes * static_cast<size_t>(y), frame.row(y), rowBytes);
            source[0] = m_bgr.data();
            sourceStride[0] = static_cast<int>(rowBytes);
        } else {
            const size_t rowBytes = static_cast<size_t>(frame.width()) * 3;
            m_bgr.resize(rowBytes * static_cast<size_t>(frame.height()));
            for (int y = 0; y < frame.height(); ++y)
                frame.rowToBgr(y, m_bgr.data() + rowBytes * static_cast<size_t>(y), m_palette.data(),
                               static_cast<quint32>(m_palette.size()));
            source[0] = m_bgr.data();
            sourceStride[0] = static_cast<int>(rowBytes);
        }
        // If the encoder still references the last picture's buffers, this moves the frame onto
        // buffers of its own, so the scaler never overwrites data the encoder holds.
        if (m_av.av_frame_make_writable(m_frame) < 0)
            return AVIERR_MEMORY;
        m_sourceFrame->width = frame.width();
        m_sourceFrame->height = frame.height();
        m_sourceFrame->format = m_source;
        m_sourceFrame->data[0] = const_cast<uint8_t*>(source[0]);
        m_sourceFrame->linesize[0] = sourceStride[0];
        const int scaled = m_threaded ? m_av.sws_scale_frame(m_sws, m_frame, m_sourceFrame)
                                      : m_av.sws_scale(m_sws, m_sourceFrame->data, m_sourceFrame->linesize, 0,
                                                       frame.height(), m_frame->data, m_frame->linesize);
        if (scaled < 0)
            return AVIERR_INTERNAL;
        // Timestamps count frames from 0, one time-base unit each, and every picture is forced to
        // be an intra frame.
        m_frame->pts = m_pts++;
        m_frame->pict_type = AV_PICTURE_TYPE_I;
        m_frame->quality = m_context->global_quality; // a fixed scale is taken from each frame

        // With one thread, no B-frames and a group of one, each frame is expected to yield its
        // packet at once. Any error code, including a request for more input, counts as failure.
        int rc = m_av.avcodec_send_frame(m_context, m_frame);
        if (rc >= 0)
            rc = m_av.avcodec_receive_packet(m_context, m_packet);
        if (rc < 0) {
            qCWarning(lcVideo) << m_context->codec->name << "gave no sample for frame" << m_pts - 1;
            return AVIERR_COMPRESSOR;
        }
        sample = QByteArray(reinterpret_cast<const char*>(m_packet->data), m_packet->size);
        // The bytes have been copied out, so the packet is released for the next frame.
        m_av.av_packet_unref(m_packet);
        return AVIERR_OK;
    }

private:
    AvCompressor(const AvFunctions& av, const Candidate& candidate) : m_av(av), m_candidate(candidate) {}

    // The encoder, and the pixel formats of the frames given and of those it takes.
    HRESULT ChooseFormats(const DibFrame& input)
    {
        m_codec = m_av.avcodec_find_encoder_by_name(m_candidate.encoder);
        if (!m_codec)
            return AVIERR_NOCOMPRESSOR;
        m_palette.assign(input.palette(), input.palette() + input.paletteCount());
        // Frames of 32 bits are read as BGR with an unused byte; every other depth reaches the
        // scaler as BGR24, paletted frames after conversion.
        m_source = input.bitCount() == 32 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24;
        m_target = m_candidate.preferred;
        // Without a preferred format the library picks the closest format from the encoder's list.
        // An encoder that lists none, and whose table entry names none, is refused.
        if (m_target == AV_PIX_FMT_NONE && m_codec->pix_fmts)
            m_target = m_av.avcodec_find_best_pix_fmt_of_list(m_codec->pix_fmts, m_source, 0, nullptr);
        return m_target == AV_PIX_FMT_NONE ? AVIERR_BADFORMAT : AVIERR_OK;
    }

    // The encoder opened for the frames' size at rate, every sample a key frame of the quality asked for.
    HRESULT OpenEncoder(const DibFrame& input, int rate, qint32 quality)
    {
        // All four objects are allocated before any check, so after a failure the destructor frees
        // those that were allocated.
        AVCodecContext* ctx = m_context = m_av.avcodec_alloc_context3(m_codec);
        m_frame = m_av.av_frame_alloc();
        m_packet = m_av.av_packet_alloc();
        m_sourceFrame = m_av.av_frame_alloc();
        if (!ctx || !m_frame || !m_packet || !m_sourceFrame)
            return AVIERR_MEMORY;
        ctx->width = input.width();
        ctx->height = input.height();
        ctx->pix_fmt = m_target;
        // One time-base unit per frame: rate 25 gives 1/25 of a second.
        ctx->time_base = AVRational{1, rate};
        ctx->framerate = AVRational{rate, 1};
        ctx->gop_size = 1; // every sample a key frame
        ctx->max_b_frames = 0;
        if (m_candidate.fullRange)
            ctx->color_range = AVCOL_RANGE_JPEG;
        // One encoder thread: each frame's sample is ready at once, and Motion JPEG keeps its optimal
        // Huffman tables (slices lose them); the colour conversion runs on threads of its own.
        ctx->thread_count = 1;
        if (quality == ICQUALITY_DEFAULT)
            quality = kDefaultQuality;
        quality = std::clamp(quality, 0, 10000);
        if (m_candidate.quality == Quality::QScale) {
            ctx->flags |= AV_CODEC_FLAG_QSCALE;
            ctx->qmin = 1;
            // Quality 10000 gives quantiser 1 and quality 0 gives 31. The default 7500 gives 31 -
            // 22.5, which rounds to 9 and is then scaled into lambda units.
            ctx->global_quality = FF_QP2LAMBDA * static_cast<int>(std::lround(31.0 - quality * 30.0 / 10000.0));
        } else if (m_candidate.quality == Quality::Crf) {
            // The rate factor runs the other way over 0 to 51: quality 10000 gives 0 and 7500
            // gives 12.75. The zerolatency tune keeps the encoder from holding frames back.
            m_av.av_opt_set_double(ctx->priv_data, "crf", (10000 - quality) * 51.0 / 10000.0, 0);
            m_av.av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
        }
        // The encoder's error text is logged with the size, and the caller sees only
        // AVIERR_CANTCOMPRESS.
        if (const int rc = m_av.avcodec_open2(ctx, m_codec, nullptr); rc < 0) {
            char text[AV_ERROR_MAX_STRING_SIZE] = {};
            m_av.av_strerror(rc, text, sizeof text);
            qCWarning(lcVideo) << m_candidate.encoder << "refuses" << input.width() << "x" << input.height() << text;
            return AVIERR_CANTCOMPRESS;
        }
        return AVIERR_OK;
    }

    // The conversion of the frames' rows into the encoder's pixel format, and the frame it fills.
    HRESULT OpenScaler()
    {
        const AVCodecContext* ctx = m_context;
        // The frame's format and size must be set before av_frame_get_buffer below, which
        // allocates the planes from them.
        m_frame->format = m_target;
        m_frame->width = ctx->width;
        m_frame->height = ctx->height;
        m_sws = m_av.sws_alloc_context();
        if (m_sws) {
            // Source and destination have the same size, so the scaler converts only the pixel
            // format, with bicubic filtering and accurate rounding.
            m_av.av_opt_set_int(m_sws, "srcw", ctx->width, 0);
            m_av.av_opt_set_int(m_sws, "srch", ctx->height, 0);
            m_av.av_opt_set_int(m_sws, "src_format", m_source, 0);
            m_av.av_opt_set_int(m_sws, "dstw", ctx->width, 0);
            m_av.av_opt_set_int(m_sws, "dsth", ctx->height, 0);
            m_av.av_opt_set_int(m_sws, "dst_format", m_target, 0);
            m_av.av_opt_set_int(m_sws, "sws_flags", SWS_BICUBIC | SWS_ACCURATE_RND, 0);
            // Threads pay off on camera-sized pictures; on a few rows the threaded scaler misplaces
            // subsampled chroma.
            m_threaded = ctx->width >= 64 && ctx->height >= 64;
            // Zero threads lets the library choose. A 640 by 48 frame stays on one thread, and
            // Compress uses sws_scale for it.
            m_av.av_opt_set_int(m_sws, "threads", m_threaded ? 0 : 1, 0);
            if (m_av.sws_init_context(m_sws, nullptr, nullptr) < 0) {
                m_av.sws_freeContext(m_sws);
                m_sws = nullptr;
            }
        }
        if (!m_sws || m_av.av_frame_get_buffer(m_frame, 0) < 0)
            return AVIERR_MEMORY;
        // Source and destination are both full range with ITU 601 coefficients, neutral
        // brightness, and contrast and saturation of one in 16.16 fixed point. This makes the
        // pixels match the JPEG range set on the encoder.
        if (m_candidate.fullRange) {
            const int* coefficients = m_av.sws_getCoefficients(SWS_CS_ITU601);
            m_av.sws_setColorspaceDetails(m_sws, coefficients, 1, coefficients, 1, 0, 1 << 16, 1 << 16);
            m_frame->color_range = AVCOL_RANGE_JPEG;
        }
        return AVIERR_OK;
    }

    // The stream format: a bitmap information header under the compressor's code, then the codec data.
    QByteArray StreamFormat() const
    {
        const AVCodecContext* ctx = m_context;
        BITMAPINFOHEADER h;
        // biSize counts the codec's extra data appended after the header, so a reader can find
        // where the header ends.
        h.biSize = static_cast<quint32>(sizeof h + std::max(ctx->extradata_size, 0));
        h.biWidth = ctx->width;
        h.biHeight = ctx->height;
        h.biBitCount = static_cast<quint16>(ctx->bits_per_coded_sample > 0 ? ctx->bits_per_coded_sample : 24);
        h.biCompression = m_candidate.fcc;
        // This is the size of a 24-bit picture, so 640 by 480 gives 921600; it is computed in 64
        // bits before narrowing.
        h.biSizeImage = static_cast<quint32>(static_cast<qint64>(ctx->width) * ctx->height * 3);
        QByteArray format = BitmapHeader(h);
        if (ctx->extradata_size > 0)
            format.append(reinterpret_cast<const char*>(ctx->extradata), ctx->extradata_size);
        return format;
    }

    const AvFunctions& m_av;
    const Candidate& m_candidate;
    const AVCodec* m_codec = nullptr;
    AVPixelFormat m_target = AV_PIX_FMT_NONE;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVFrame* m_sourceFrame = nullptr; // wraps the rows of the frame being compressed
    AVPacket* m_packet = nullptr;
    SwsContext* m_sws = nullptr;
    AVPixelFormat m_source = AV_PIX_FMT_BGR24;
    bool m_threaded = false;
    QByteArray m_format;
    std::vector<uint8_t> m_bgr;
    std::vector<RGBQUAD> m_palette; // the stream's: every frame is read with the first frame's palette
    int64_t m_pts = 0;
};

QList<CompressorInfo> FindCompressors()
{
    QList<CompressorInfo> list;
    list.append(
        {fccDIB, QStringLiteral("DIB "), QStringLiteral("Full Frames (Uncompressed)"), false, ICQUALITY_DEFAULT});
    const AvFunctions* av = AvLibrary();
    if (!av)
        return list;
    for (const Candidate& c : kCandidates) {
        const AVCodec* codec = av->avcodec_find_encoder_by_name(c.encoder);
        // Only encoders present in the loaded library are listed, in table order.
        if (!codec)
            continue;
        const bool quality = c.quality != Quality::None;
        list.append({c.fcc, QString::fromLatin1(codec->name),
                     QString::fromUtf8(codec->long_name ? codec->long_name : codec->name), quality,
                     quality ? kDefaultQuality : ICQUALITY_DEFAULT});
    }
    return list;
}

} // namespace

const QList<CompressorInfo>& AvailableCompressors()
{
    // Found once; again only after the libraries were let go.
    static QMutex mutex;
    static QList<CompressorInfo> list;
    static int generation = -1;
    QMutexLocker lock(&mutex);
    // The list is rebuilt whenever the library's generation differs from the one it was built for.
    // The mutex makes concurrent callers build it only once.
    if (generation != AvLibraryGeneration()) {
        generation = AvLibraryGeneration();
        list = FindCompressors();
    }
    return list;
}

bool ICGetInfo(FOURCC fccHandler, CompressorInfo& info)
{
    // The first listed compressor with a matching code wins. A table entry whose encoder the
    // library lacks is not found here.
    for (const CompressorInfo& c : AvailableCompressors()) {
        if (SameFourCC(c.fccHandler, fccHandler)) {
            info = c;
            return true;
        }
    }
    return false;
}

std::unique_ptr<VideoCompressor> VideoCompressor::Open(FOURCC fccHandler, const DibFrame& input, int rate,
                                                       qint32 quality, HRESULT* error)
{
    HRESULT ignored = AVIERR_OK;
    // Without an error pointer the code goes to a local, so every path below can assign hr.
    HRESULT& hr = error ? *error : ignored;
    hr = AVIERR_OK;
    if (rate <= 0) {
        hr = AVIERR_BADPARAM;
        return nullptr;
    }
    // The uncompressed case needs no library.
    if (SameFourCC(fccHandler, fccDIB))
        return std::make_unique<DibCompressor>(input);
    const Candidate* candidate = FindCandidate(fccHandler);
    // A code outside the table and a missing library both give AVIERR_NOCOMPRESSOR.
    const AvFunctions* av = candidate ? AvLibrary() : nullptr;
    if (!av) {
        hr = AVIERR_NOCOMPRESSOR;
        return nullptr;
    }
    return AvCompressor::Open(*av, *candidate, input, rate, quality, &hr);
}

} // namespace platform::video
