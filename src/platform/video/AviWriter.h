// Records still frames, each a packed bitmap in a global memory block, into one AVI file of key frames,
// with optional text streams. One writer per process: its state is module-wide, for one thread.
#pragma once

#include "platform/oleauto/GlobalBlock.h"
#include "platform/video/AviFile.h"
#include "platform/video/CompressedStream.h"

#include <QString>

#include <memory>

namespace platform::video {

extern std::unique_ptr<AviFile> g_pAviFile;
extern std::shared_ptr<AviStream> g_pAviStream;            // the video stream of the file
extern std::shared_ptr<CompressedStream> g_pAviCompressed; // frames are written to it
extern int g_nAviFrames;                                   // frames written; the next frame's position

// Checks the library's version and creates (or replaces) the file.
bool AviStart(const QString& path);
// The first frame sets the streams up (its size, palette and the codec are fixed from then on); each
// frame is written as the next key frame. codec: a four-character code such as "MJPG" or "DIB ";
// empty asks the compression-options dialog. rate: frames per second, above 0. quality: 0 to 10000.
bool AviAddDibFrame(const std::shared_ptr<platform::oleauto::GlobalBlock>& frame, const QString& codec, int rate,
                    int quality);
// Releases the streams, finishes the file (headers and index) and ends the library's use; false when
// the file could not be finished.
bool AviStop();

// A text stream (60 samples a second) in file, into *stream.
bool AviCreateTextStream(AviFile* file, std::shared_ptr<AviStream>* stream, int width, int top, int height);
// text with its terminating zero as the key-frame sample pos of stream.
bool AviWriteText(AviStream* stream, int pos, const char* text);

// The steps of the operations above.
bool AviInitLibrary();
bool AviOpenFile(const QString& path);
bool AviCreateVideoStream(const DibFrame& frame, const QString& codec, int rate);
bool AviMakeCompressedStream(const DibFrame& frame, const QString& codec, int quality);
bool AviWriteDibFrame(CompressedStream* stream, int pos, const quint8* frame, qint64 size);
bool AviReleaseStreams(std::shared_ptr<AviStream>& stream, std::shared_ptr<CompressedStream>& compressed);
bool AviReleaseFile(std::unique_ptr<AviFile>& file);
bool AviExitLibrary();

} // namespace platform::video
