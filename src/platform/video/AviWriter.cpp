/*
 * Keeps one recording in module-wide state: AviStart opens the file, each AviAddDibFrame writes
 * one key frame through the compressed stream, and AviStop finishes the file. The first frame
 * builds the video stream and fits its compressor and format to that frame. Only then is the
 * stream added to the file, because a stream takes its handler and format only while it is outside
 * a file. g_nAviFrames is both the count and the next sample position, so frames land at 0, 1, 2
 * and so on.
 */
#include "platform/video/AviWriter.h"

#include "platform/video/VideoLibrary.h"
#include "platform/video/VideoLog.h"

#include <cstring>

namespace platform::video {

using platform::oleauto::GlobalBlock;

std::unique_ptr<AviFile> g_pAviFile;
std::shared_ptr<AviStream> g_pAviStream;
std::shared_ptr<CompressedStream> g_pAviCompressed;
int g_nAviFrames = 0;

namespace {

// Holds a global block locked for its lifetime.
class BlockLock
{
public:
    // Locks on construction and unlocks on destruction, so every path out of the scopes below
    // releases the block.
    explicit BlockLock(GlobalBlock& block) : m_block(block), m_data(block.Lock()) {}
    ~BlockLock() { m_block.Unlock(); }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    const quint8* data() const { return m_data; }
    qint64 size() const { return m_block.GetSize(); }

private:
    GlobalBlock& m_block;
    const quint8* m_data;
};

} // namespace

bool AviInitLibrary()
{
    // The high 16 bits of the reported version must reach 0x010A; below that the library is never
    // initialised.
    if ((VideoForWindowsVersion() >> 16) < 0x010A) {
        ShowVideoMessage(QStringLiteral("Cant't init AVI File - Video for Windows version is to old"),
                         QStringLiteral("Error"), true);
        return false;
    }
    AVIFileInit();
    return true;
}

bool AviOpenFile(const QString& path)
{
    if (g_pAviFile) {
        // One file at a time: the one still open is finished first, never left without its headers.
        AviReleaseStreams(g_pAviStream, g_pAviCompressed);
        AviReleaseFile(g_pAviFile);
    }
    // On failure g_pAviFile stays null, which makes AviAddDibFrame refuse every frame.
    g_pAviFile = AviFile::Open(path);
    return g_pAviFile != nullptr;
}

bool AviStart(const QString& path)
{
    if (!AviInitLibrary())
        return false;
    if (!AviOpenFile(path))
        return false;
    g_nAviFrames = 0;
    return true;
}

bool AviCreateVideoStream(const DibFrame& frame, const QString& codec, int rate)
{
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.fccHandler = FourCCFromString(codec);
    info.dwScale = 1;
    info.dwRate = static_cast<quint32>(rate);
    info.dwSuggestedBufferSize = static_cast<quint32>(frame.imageSize());
    info.dwQuality = ICQUALITY_DEFAULT;
    info.rcFrame = {0, 0, frame.width(), frame.height()};
    // The stream joins the file only once its compressor and format are set (AviAddDibFrame).
    g_pAviStream = std::make_shared<AviStream>(info);
    return true;
}

bool AviMakeCompressedStream(const DibFrame& frame, const QString& codec, int quality)
{
    AVICOMPRESSOPTIONS options;
    options.fccType = streamtypeVIDEO;
    options.fccHandler = FourCCFromString(codec);
    options.dwQuality = quality;
    // A zero handler, as from an empty codec, leaves the choice to the dialog; declining the
    // dialog ends the setup.
    if (options.fccHandler == 0 && !AVISaveOptions(*g_pAviStream, options))
        return false;
    if (CompressedStream::Make(g_pAviCompressed, g_pAviStream, options) != AVIERR_OK)
        return false;
    return g_pAviCompressed->SetFormat(0, frame) == AVIERR_OK;
}

bool AviAddDibFrame(const std::shared_ptr<GlobalBlock>& frame, const QString& codec, int rate, int quality)
{
    if (!g_pAviFile || !frame || rate <= 0)
        return false;
    // Setup runs only for the first frame. On any failure both stream pointers are reset, so the
    // next frame retries setup from scratch instead of writing into a half-built stream.
    if (g_nAviFrames == 0 && !g_pAviCompressed) {
        bool ready = false;
        {
            const BlockLock lock(*frame);
            if (const auto dib = DibFrame::read(lock.data(), lock.size())) {
                // Order matters: the compressed stream must set the format before AddStream, since
                // a stream's handler and format are set only before it joins a file.
                ready = AviCreateVideoStream(*dib, codec, rate) && AviMakeCompressedStream(*dib, codec, quality)
                        && g_pAviFile->AddStream(g_pAviStream) == AVIERR_OK;
            }
        }
        if (!ready) {
            g_pAviCompressed.reset();
            g_pAviStream.reset();
            return false;
        }
    }
    bool written = false;
    {
        const BlockLock lock(*frame);
        written = AviWriteDibFrame(g_pAviCompressed.get(), g_nAviFrames, lock.data(), lock.size());
    }
    if (!written)
        return false;
    // Only a written frame advances the position; after a failure the next call writes at the same
    // position.
    ++g_nAviFrames;
    return true;
}

bool AviWriteDibFrame(CompressedStream* stream, int pos, const quint8* frame, qint64 size)
{
    // A null stream reports AVIERR_BADHANDLE, and a frame that does not parse leaves the parser's
    // code in hr; either way the message below shows the code.
    HRESULT hr = AVIERR_BADHANDLE;
    if (stream) {
        // The frame's size comes from its stored rows, each padded to 4 bytes.
        if (const auto dib = DibFrame::read(frame, size, &hr))
            hr = stream->Write(pos, *dib, AVIIF_KEYFRAME);
    }
    if (hr == AVIERR_OK)
        return true;
    ShowVideoMessage(QString::asprintf("Error: AVIStreamWrite, error %d", hr), QString(), false);
    return false;
}

bool AviReleaseStreams(std::shared_ptr<AviStream>& stream, std::shared_ptr<CompressedStream>& compressed)
{
    stream.reset();
    compressed.reset();
    return true;
}

bool AviReleaseFile(std::unique_ptr<AviFile>& file)
{
    if (!file)
        return true;
    // The file is released even when Finish fails; the result only tells the caller.
    const HRESULT hr = file->Finish();
    file.reset();
    return hr == AVIERR_OK;
}

bool AviExitLibrary()
{
    AVIFileExit();
    return true;
}

bool AviStop()
{
    // Streams are dropped before the file is finished, and the library's use ends whatever Finish
    // returned.
    AviReleaseStreams(g_pAviStream, g_pAviCompressed);
    const bool finished = AviReleaseFile(g_pAviFile);
    AviExitLibrary();
    g_pAviStream.reset();
    g_pAviCompressed.reset();
    g_pAviFile.reset();
    return finished;
}

bool AviCreateTextStream(AviFile* file, std::shared_ptr<AviStream>* stream, int width, int top, int height)
{
    if (!file || !stream)
        return false;
    AVISTREAMINFO info;
    info.fccType = streamtypeTEXT;
    info.fccHandler = mmioFOURCC('D', 'R', 'A', 'W');
    info.dwScale = 1;
    info.dwRate = 60;
    info.dwSuggestedBufferSize = 4;
    info.rcFrame = {0, top, width, top + height};
    auto created = std::make_shared<AviStream>(info);
    // The four-byte format is set at position 0 before the stream joins the file. *stream is
    // assigned only when both steps succeed, so on failure the caller's pointer is left as it was.
    QByteArray format(4, '\0');
    format[0] = 4;
    if (created->SetFormat(0, format) != AVIERR_OK || file->AddStream(created) != AVIERR_OK)
        return false;
    *stream = std::move(created);
    return true;
}

bool AviWriteText(AviStream* stream, int pos, const char* text)
{
    if (!stream || !text)
        return false;
    // The sample carries the terminating zero, so "Hi" is written as 3 bytes.
    const auto size = static_cast<qint32>(std::strlen(text) + 1);
    return stream->Write(pos, text, size, AVIIF_KEYFRAME) == AVIERR_OK;
}

} // namespace platform::video
