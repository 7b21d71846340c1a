// The folder choice of the option pages of both features.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform::framework {

class FolderDialog;

// The smallest output buffer, in characters.
inline constexpr int MinFolderBuffer = 260;
// A buffer that holds any folder path the system can open (4,095 bytes and the terminating zero).
inline constexpr int MaxFolderPath = 4096;

// Shows the folder dialog at initial (the current folder when empty) and copies the chosen folder
// into out, zero-filled over size characters. False without a dialog when out is null or size is
// below MinFolderBuffer; false with out emptied on cancel or when the choice has no path. A folder
// that does not fit in size - 1 characters is refused with a message, never cut.
bool BrowseForFolder(QWidget* owner, const QString& initial, QChar* out, int size);

// Test seam: runs the prepared dialog in place of exec() and returns its result code.
using FolderDialogHook = std::function<int(FolderDialog& dialog)>;
FolderDialogHook SetFolderDialogForTesting(FolderDialogHook hook);

} // namespace platform::framework
