// Our RIFF AVI writer: streams of samples, each a chunk of the movie list, and the index.
#pragma once

#include "platform/video/VfwTypes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace platform::video {

class AviFile;

// One stream of a file. Samples are appended: a position past the end leaves empty samples between.
class AviStream
{
public:
    explicit AviStream(const AVISTREAMINFO& info);

    const AVISTREAMINFO& Info() const { return m_info; }
    const QByteArray& Format() const { return m_format; }
    qint32 Length() const { return m_length; }
    bool IsAttached() const { return m_file != nullptr; }
    // The handler code of the header; only before the stream joins a file.
    void SetHandler(FOURCC fccHandler);

    // The stream's format, at position 0 only (formats do not change mid-stream).
    HRESULT SetFormat(qint32 pos, const QByteArray& format);
    // One sample at position pos (not before the end), written at once; nothing is written on failure.
    HRESULT Write(qint32 pos, const void* data, qint32 size, quint32 flags);

private:
    friend class AviFile;

    AVISTREAMINFO m_info;
    QByteArray m_format;
    AviFile* m_file = nullptr; // set while the stream belongs to an open file
    int m_number = -1;
    FOURCC m_chunkId = 0;
    qint32 m_length = 0;
    quint32 m_largestSample = 0;
};

// Writes to its path from Open on; the headers and the index are written by Finish. A plain AVI file
// stays below 1 GiB: a sample that would take it past is refused, and the file stays whole.
class AviFile
{
public:
    static constexpr qint64 kDefaultSizeLimit = qint64(1) << 30;

    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    // Creates or replaces the file at path; nullptr and *error when it cannot be written.
    static std::unique_ptr<AviFile> Open(const QString& path, HRESULT* error = nullptr);

    // Adds the stream (not yet in a file) as the next stream; fails once the file is finished or when
    // the headers would not fit in front of the movie list.
    HRESULT AddStream(const std::shared_ptr<AviStream>& stream);
    // AddStream of a new stream with info.
    HRESULT CreateStream(std::shared_ptr<AviStream>& stream, const AVISTREAMINFO& info);

    // Writes headers and index and closes the file; later writes fail. Idempotent.
    HRESULT Finish();
    bool IsFinished() const { return m_finished; }
    int StreamCount() const { return static_cast<int>(m_streams.size()); }
    QString Path() const { return m_file.fileName(); }

    // The largest file this writer makes; tests lower it.
    static void SetSizeLimit(qint64 bytes);
    static qint64 SizeLimit();

private:
    friend class AviStream;

    struct IndexEntry
    {
        FOURCC chunkId;
        quint32 flags;
        quint32 offset; // from the movie list's "movi"
        quint32 size;
    };

    AviFile() = default;
    HRESULT WriteSample(AviStream& stream, qint32 pos, const void* data, qint32 size, quint32 flags);
    qint64 HeaderSize(qint64 extraStreamBytes = 0) const;
    QByteArray BuildHeaders() const;

    QFile m_file;
    std::vector<std::shared_ptr<AviStream>> m_streams;
    std::vector<IndexEntry> m_index;
    qint64 m_end = 0; // the end of the movie list
    bool m_finished = false;
};

} // namespace platform::video
