/*
 * Holds the video layer's process-wide state in unnamed-namespace globals: a test override for the
 * version, the AVIFileInit and AVIFileExit use count, and the installed options dialog and message
 * handler. Each setter swaps in the new value and returns the old one, so a caller can put it back
 * afterwards.
 */
#include "platform/video/VideoLibrary.h"

#include "platform/video/AvLibrary.h"
#include "platform/video/VideoLog.h"

Q_LOGGING_CATEGORY(lcVideo, "quorvanel.video")

namespace platform::video {

namespace {

std::optional<quint32> g_version;
int g_useCount = 0;
SaveOptionsDialog g_saveOptions;
MessageHandler g_messages;

} // namespace

quint32 VideoForWindowsVersion()
{
    // A test override set through the seam wins over the loaded library.
    if (g_version)
        return *g_version;
    const AvFunctions* av = AvLibrary();
    if (!av)
        return 0;
    const unsigned loaded = av->avcodec_version();
    // Example: a library of another major version gives 1.00 (0x01000000); a matching one with
    // minor 3 gives 0x010A0003.
    if (AV_VERSION_MAJOR(loaded) != LIBAVCODEC_VERSION_MAJOR)
        return 0x01000000u;
    return 0x010A0000u | (AV_VERSION_MINOR(loaded) & 0xffffu);
}

std::optional<quint32> SetVideoForWindowsVersionForTesting(std::optional<quint32> version)
{
    std::swap(g_version, version);
    return version;
}

void AVIFileInit()
{
    // The log level is set only on the first init of a run of uses.
    if (g_useCount == 0) {
        if (const AvFunctions* av = AvLibrary())
            av->av_log_set_level(AV_LOG_ERROR); // the encoders' notes would flood the program's output
    }
    ++g_useCount;
}

void AVIFileExit()
{
    // An extra exit leaves the count at zero instead of driving it negative.
    if (g_useCount > 0)
        --g_useCount;
}

int AVIFileUseCount()
{
    return g_useCount;
}

SaveOptionsDialog SetSaveOptionsDialog(SaveOptionsDialog dialog)
{
    std::swap(g_saveOptions, dialog);
    return dialog;
}

bool AVISaveOptions(const AviStream& stream, AVICOMPRESSOPTIONS& options)
{
    // With no dialog installed the answer is false, the same as a cancel.
    if (!g_saveOptions) {
        qCWarning(lcVideo) << "no compression-options dialog is installed; the choice counts as cancelled";
        return false;
    }
    return g_saveOptions(stream, options);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    std::swap(g_messages, handler);
    return handler;
}

void ShowVideoMessage(const QString& text, const QString& caption, bool error)
{
    if (g_messages)
        g_messages(text, caption, error);
    else
        qCWarning(lcVideo).noquote() << caption << text;
}

} // namespace platform::video
