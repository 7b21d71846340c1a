// The folder choice of the option pages.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace browser {

class FolderDialog;

inline constexpr int MaxFolderPath = 260;

// Shows the folder dialog at initial (the current folder when empty) and copies the chosen folder
// into out, zero-filled over size characters. False without a dialog when out is null or size is
// below MaxFolderPath; false with out emptied on cancel or when the choice has no path.
bool BrowseForFolder(QWidget* owner, const QString& initial, QChar* out, int size);

// Test seam: runs the prepared dialog in place of exec() and returns its result code.
using FolderDialogHook = std::function<int(FolderDialog& dialog)>;
FolderDialogHook SetFolderDialogHook(FolderDialogHook hook);

} // namespace browser
