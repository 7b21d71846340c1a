/*
 * Writes an AVI (RIFF) file in one pass. Open fills the first 8204 bytes with zeros. WriteSample
 * appends each sample as a chunk after that space and keeps its idx1 entry in memory. Finish
 * appends the index, then seeks back and fills the reserved space with the hdrl headers, a JUNK
 * filler and the movi LIST header. Streams must be added before their samples are written, and
 * each keeps a pointer to its file until Finish or the file's destructor clears it. The header
 * size is checked whenever a stream or format changes so that it fits in front of the movie list.
 */
#include "platform/video/AviFile.h"

#include "platform/video/VideoLog.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::video {

namespace {

// The headers are written last, into the space reserved in front of the movie list.
constexpr qint64 kMoviOffset = 8192;
// The movi LIST header is 'LIST', its size and 'movi', 12 bytes in all, so sample chunks start at
// 8204. kMoviFourCC, 8200, is where 'movi' lies, and idx1 offsets are measured from it.
constexpr qint64 kMoviData = kMoviOffset + 12;
constexpr qint64 kMoviFourCC = kMoviOffset + 8;

// Atomic, so the limit can be set and read from any thread.
std::atomic<qint64> g_sizeLimit{AviFile::kDefaultSizeLimit};

void PutU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void PutU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// A chunk: id, size, data and a pad byte to an even length.
void PutChunk(QByteArray& out, FOURCC id, const QByteArray& data)
{
    PutU32(out, id);
    PutU32(out, static_cast<quint32>(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
}

void PutList(QByteArray& out, FOURCC type, const QByteArray& body)
{
    PutU32(out, mmioFOURCC('L', 'I', 'S', 'T'));
    // The LIST size counts the type fourcc plus the body, not the 8-byte id and size.
    PutU32(out, static_cast<quint32>(body.size() + 4));
    PutU32(out, type);
    out.append(body);
}

qint64 ChunkBytes(qint64 dataSize)
{
    // For example, 57 data bytes take 8 + 57 + 1 = 66.
    return 8 + dataSize + (dataSize % 2);
}

qint64 StreamListBytes(const AviStream& stream, qint64 formatSize)
{
    // The 12 bytes are 'LIST', its size and 'strl'. strh is always 56 bytes, and the name chunk
    // includes its terminating zero.
    qint64 bytes = 12 + ChunkBytes(56) + ChunkBytes(formatSize);
    if (!stream.Info().szName.isEmpty())
        bytes += ChunkBytes(stream.Info().szName.toUtf8().size() + 1);
    return bytes;
}

FOURCC ChunkIdFor(int number, const AVISTREAMINFO& info)
{
    // The two-digit stream number is why AddStream stops at 100 streams. For example, compressed
    // video as stream 3 gets '03dc'.
    const char tens = static_cast<char>('0' + number / 10);
    const char ones = static_cast<char>('0' + number % 10);
    if (info.fccType == streamtypeTEXT)
        return mmioFOURCC(tens, ones, 't', 'x');
    if (info.fccType == streamtypeVIDEO)
        return SameFourCC(info.fccHandler, fccDIB) || info.fccHandler == 0 ? mmioFOURCC(tens, ones, 'd', 'b')
                                                                           : mmioFOURCC(tens, ones, 'd', 'c');
    return mmioFOURCC(tens, ones, 'd', 'c');
}

} // namespace

AviStream::AviStream(const AVISTREAMINFO& info) : m_info(info)
{
}

HRESULT AviStream::SetFormat(qint32 pos, const QByteArray& format)
{
    // A format can be set only at position 0 and only before any sample is written.
    if (pos != 0 || m_length != 0)
        return AVIERR_UNSUPPORTED;
    // The change in this stream's list size is added to the current header size. kMoviOffset - 8
    // leaves room for the JUNK chunk's id and size.
    if (m_file
        && m_file->HeaderSize(StreamListBytes(*this, format.size()) - StreamListBytes(*this, m_format.size()))
               > kMoviOffset - 8)
        return AVIERR_BADSIZE;
    m_format = format;
    return AVIERR_OK;
}

void AviStream::SetHandler(FOURCC fccHandler)
{
    // The handler is fixed once the stream is attached, because AddStream derives the chunk id
    // from it.
    if (!m_file)
        m_info.fccHandler = fccHandler;
}

HRESULT AviStream::Write(qint32 pos, const void* data, qint32 size, quint32 flags)
{
    if (!m_file)
        return AVIERR_BADHANDLE;
    return m_file->WriteSample(*this, pos, data, size, flags);
}

AviFile::~AviFile()
{
    for (const auto& stream : m_streams)
        stream->m_file = nullptr;
}

std::unique_ptr<AviFile> AviFile::Open(const QString& path, HRESULT* error)
{
    std::unique_ptr<AviFile> file(new AviFile);
    file->m_file.setFileName(path);
    const QByteArray reserved(kMoviData, '\0');
    if (path.isEmpty() || !file->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || file->m_file.write(reserved) != reserved.size()) {
        qCWarning(lcVideo) << "cannot create" << path << file->m_file.errorString();
        if (error)
            *error = AVIERR_FILEOPEN;
        return nullptr;
    }
    file->m_end = kMoviData;
    if (error)
        *error = AVIERR_OK;
    return file;
}

HRESULT AviFile::AddStream(const std::shared_ptr<AviStream>& stream)
{
    // Rejects null streams, streams already attached to a file, and any stream added after Finish.
    if (m_finished || !stream || stream->m_file || m_streams.size() >= 100)
        return AVIERR_BADPARAM;
    if (HeaderSize(StreamListBytes(*stream, stream->m_format.size())) > kMoviOffset - 8)
        return AVIERR_BADSIZE;
    // The stream's number is its index in m_streams, and its chunk id is fixed from that number
    // here.
    stream->m_number = static_cast<int>(m_streams.size());
    stream->m_chunkId = ChunkIdFor(stream->m_number, stream->m_info);
    stream->m_file = this;
    m_streams.push_back(stream);
    return AVIERR_OK;
}

HRESULT AviFile::CreateStream(std::shared_ptr<AviStream>& stream, const AVISTREAMINFO& info)
{
    auto created = std::make_shared<AviStream>(info);
    const HRESULT hr = AddStream(created);
    if (hr == AVIERR_OK)
        stream = std::move(created);
    return hr;
}

HRESULT AviFile::WriteSample(AviStream& stream, qint32 pos, const void* data, qint32 size, quint32 flags)
{
    if (m_finished)
        return AVIERR_BADHANDLE;
    if (pos < stream.m_length || size < 0 || (size > 0 && !data))
        return AVIERR_BADPARAM;
    // Positions skipped since the last sample are each written as an empty 8-byte chunk. For
    // example, with length 5 and pos 8, empty is 3, giving 24 bytes before the sample's own chunk.
    const qint64 empty = static_cast<qint64>(pos) - stream.m_length;
    const qint64 newEnd = m_end + empty * 8 + ChunkBytes(size);
    // The index that Finish will append must also fit under the limit: an 8-byte header plus 16
    // bytes per entry, counting the gaps and this sample.
    const qint64 indexBytes = 8 + 16 * (static_cast<qint64>(m_index.size()) + empty + 1);
    if (newEnd + indexBytes > SizeLimit()) {
        qCWarning(lcVideo) << m_file.fileName() << "would pass" << SizeLimit()
                           << "bytes, the most a plain AVI file holds; the sample is refused";
        return AVIERR_FILEWRITE;
    }

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(newEnd - m_end));
    for (qint64 i = 0; i < empty; ++i) {
        PutU32(bytes, stream.m_chunkId);
        PutU32(bytes, 0);
    }
    PutU32(bytes, stream.m_chunkId);
    PutU32(bytes, static_cast<quint32>(size));
    bytes.append(static_cast<const char*>(data), size);
    if (size % 2)
        bytes.append('\0');
    if (!m_file.seek(m_end) || m_file.write(bytes) != bytes.size()) {
        qCWarning(lcVideo) << "cannot write to" << m_file.fileName() << m_file.errorString();
        // A failed or partial write is cut back to m_end, so the file ends at the last complete
        // sample.
        m_file.resize(m_end);
        return AVIERR_FILEWRITE;
    }

    qint64 at = m_end;
    for (qint64 i = 0; i < empty; ++i, at += 8)
        m_index.push_back({stream.m_chunkId, 0, static_cast<quint32>(at - kMoviFourCC), 0});
    m_index.push_back(
        {stream.m_chunkId, flags & AVIIF_KEYFRAME, static_cast<quint32>(at - kMoviFourCC), static_cast<quint32>(size)});
    m_end = newEnd;
    // The length counts positions including gaps, so the next sample must be at pos + 1 or later.
    stream.m_length = pos + 1;
    stream.m_largestSample = std::max(stream.m_largestSample, static_cast<quint32>(size));
    return AVIERR_OK;
}

qint64 AviFile::HeaderSize(qint64 extraStreamBytes) const
{
    // extraStreamBytes lets a caller test a stream list, or a change in one, before committing it.
    qint64 bytes = 12 + 12 + ChunkBytes(56) + extraStreamBytes; // RIFF, LIST hdrl, avih
    for (const auto& stream : m_streams)
        bytes += StreamListBytes(*stream, stream->m_format.size());
    return bytes;
}

QByteArray AviFile::BuildHeaders() const
{
    const AviStream* video = nullptr;
    quint32 largest = 0;
    for (const auto& stream : m_streams) {
        // The first video stream supplies the frame rate, frame count and frame size in avih.
        if (!video && stream->m_info.fccType == streamtypeVIDEO)
            video = stream.get();
        largest = std::max(largest, stream->m_largestSample);
    }

    QByteArray avih;
    double seconds = 0.0;
    if (video && video->m_info.dwRate > 0) {
        // Microseconds per frame: for example, scale 1 and rate 25 give 40000.
        PutU32(avih, static_cast<quint32>(std::llround(1e6 * video->m_info.dwScale / video->m_info.dwRate)));
        seconds = static_cast<double>(video->m_length) * video->m_info.dwScale / video->m_info.dwRate;
    } else {
        PutU32(avih, 0);
    }
    const qint64 movieBytes = m_end - kMoviData;
    // The average data rate over the video's duration, or 0 when there is no video duration to
    // divide by.
    PutU32(avih, seconds > 0 ? static_cast<quint32>(std::ceil(movieBytes / seconds)) : 0);
    PutU32(avih, 0);    // padding granularity
    PutU32(avih, 0x10); // AVIF_HASINDEX
    PutU32(avih, video ? static_cast<quint32>(video->m_length) : 0);
    PutU32(avih, 0);
    PutU32(avih, static_cast<quint32>(m_streams.size()));
    // The largest sample plus its 8-byte chunk header.
    PutU32(avih, largest ? largest + 8 : 0);
    PutU32(avih, video ? static_cast<quint32>(video->m_info.rcFrame.right - video->m_info.rcFrame.left) : 0);
    PutU32(avih, video ? static_cast<quint32>(video->m_info.rcFrame.bottom - video->m_info.rcFrame.top) : 0);
    for (int i = 0; i < 4; ++i)
        PutU32(avih, 0);

    QByteArray hdrl;
    PutChunk(hdrl, mmioFOURCC('a', 'v', 'i', 'h'), avih);
    for (const auto& stream : m_streams) {
        const AVISTREAMINFO& info = stream->m_info;
        QByteArray strh;
        PutU32(strh, info.fccType);
        PutU32(strh, info.fccHandler);
        PutU32(strh, info.dwFlags);
        PutU16(strh, info.wPriority);
        PutU16(strh, info.wLanguage);
        PutU32(strh, info.dwInitialFrames);
        PutU32(strh, info.dwScale);
        PutU32(strh, info.dwRate);
        PutU32(strh, info.dwStart);
        PutU32(strh, static_cast<quint32>(stream->m_length));
        PutU32(strh, std::max(info.dwSuggestedBufferSize, stream->m_largestSample));
        PutU32(strh, static_cast<quint32>(info.dwQuality));
        PutU32(strh, info.dwSampleSize);
        for (qint32 v : {info.rcFrame.left, info.rcFrame.top, info.rcFrame.right, info.rcFrame.bottom})
            PutU16(strh, static_cast<quint16>(static_cast<qint16>(v)));
        QByteArray strl;
        PutChunk(strl, mmioFOURCC('s', 't', 'r', 'h'), strh);
        PutChunk(strl, mmioFOURCC('s', 't', 'r', 'f'), stream->m_format);
        if (!info.szName.isEmpty())
            PutChunk(strl, mmioFOURCC('s', 't', 'r', 'n'), info.szName.toUtf8() + '\0');
        PutList(hdrl, mmioFOURCC('s', 't', 'r', 'l'), strl);
    }

    // The file size includes the idx1 chunk that Finish appends at m_end. The RIFF size excludes
    // its own 8-byte id and size.
    const qint64 fileSize = m_end + 8 + 16 * static_cast<qint64>(m_index.size());
    QByteArray head;
    PutU32(head, mmioFOURCC('R', 'I', 'F', 'F'));
    PutU32(head, static_cast<quint32>(fileSize - 8));
    PutU32(head, mmioFOURCC('A', 'V', 'I', ' '));
    PutList(head, mmioFOURCC('h', 'd', 'r', 'l'), hdrl);
    // JUNK fills the reserved space up to the movie list.
    PutU32(head, mmioFOURCC('J', 'U', 'N', 'K'));
    // At this point head.size() includes the 'JUNK' id, so subtracting 4 more for the size field
    // makes the JUNK data end exactly at kMoviOffset.
    PutU32(head, static_cast<quint32>(kMoviOffset - head.size() - 4));
    // Zero-fills up to 8192, so the movi LIST header lands at kMoviOffset, as WriteSample's
    // offsets assume.
    head.append(QByteArray(kMoviOffset - head.size(), '\0'));
    PutU32(head, mmioFOURCC('L', 'I', 'S', 'T'));
    // The movi list size runs from the 'movi' fourcc to the last sample's end.
    PutU32(head, static_cast<quint32>(m_end - kMoviFourCC));
    PutU32(head, mmioFOURCC('m', 'o', 'v', 'i'));
    return head;
}

HRESULT AviFile::Finish()
{
    if (m_finished)
        return AVIERR_OK;
    // The flag is set first, so a repeated call returns AVIERR_OK without rewriting, and the
    // streams are detached even when writing fails.
    m_finished = true;
    for (const auto& stream : m_streams)
        stream->m_file = nullptr;

    QByteArray index;
    index.reserve(static_cast<qsizetype>(8 + 16 * m_index.size()));
    PutU32(index, mmioFOURCC('i', 'd', 'x', '1'));
    PutU32(index, static_cast<quint32>(16 * m_index.size()));
    for (const IndexEntry& e : m_index) {
        PutU32(index, e.chunkId);
        PutU32(index, e.flags);
        PutU32(index, e.offset);
        PutU32(index, e.size);
    }
    const QByteArray head = BuildHeaders();
    // The index goes after the last sample, then the headers overwrite the reserved space at 0.
    // The chain stops at the first failed step.
    const bool written = m_file.seek(m_end) && m_file.write(index) == index.size() && m_file.seek(0)
                         && m_file.write(head) == head.size() && m_file.flush();
    const bool closed = written && m_file.error() == QFileDevice::NoError;
    if (!closed)
        qCWarning(lcVideo) << "cannot finish" << m_file.fileName() << m_file.errorString();
    m_file.close();
    return closed ? AVIERR_OK : AVIERR_FILEWRITE;
}

void AviFile::SetSizeLimit(qint64 bytes)
{
    // The limit applies to every AviFile and is checked at each later WriteSample.
    g_sizeLimit = bytes;
}

qint64 AviFile::SizeLimit()
{
    return g_sizeLimit;
}

} // namespace platform::video
