// The video library's version and use count, and the two places where it turns to the user: the
// compression-options dialog and its message boxes. This layer has no widgets: a widget layer installs
// both; without them the dialog counts as cancelled and messages go to the log.
#pragma once

#include "platform/video/VfwTypes.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform::video {

class AviStream;

// 0x010A.... (version 1.10 and later) in the high 16 bits when the libavcodec loaded is the one built
// against; an older one gives 1.00.
quint32 VideoForWindowsVersion();
// Test seam: the version that VideoForWindowsVersion returns (nullopt: the real one); returns the one
// it replaces.
std::optional<quint32> SetVideoForWindowsVersionForTesting(std::optional<quint32> version);

void AVIFileInit();
void AVIFileExit();
int AVIFileUseCount();

// Asks the user for the compressor and quality of stream; false when the user cancels.
using SaveOptionsDialog = std::function<bool(const AviStream& stream, AVICOMPRESSOPTIONS& options)>;
// Returns the dialog set before.
SaveOptionsDialog SetSaveOptionsDialog(SaveOptionsDialog dialog);
bool AVISaveOptions(const AviStream& stream, AVICOMPRESSOPTIONS& options);

// A message box with an OK button; an empty caption means the application's title.
using MessageHandler = std::function<void(const QString& text, const QString& caption, bool error)>;
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowVideoMessage(const QString& text, const QString& caption, bool error);

} // namespace platform::video
