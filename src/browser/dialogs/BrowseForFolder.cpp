/*
 * Shows the folder dialog and copies the chosen folder into the caller's QChar buffer. The buffer
 * is always zero-terminated, and it is emptied before the dialog runs. A FolderDialogHook, when
 * set, runs the prepared dialog in place of exec(). The hook lives in one function-local static,
 * and SetFolderDialogHook swaps it and hands back the one it replaces.
 */
#include "browser/dialogs/BrowseForFolder.h"

#include "browser/dialogs/FolderDialog.h"

#include <QDir>

#include <algorithm>

namespace browser {

namespace {

FolderDialogHook& Hook()
{
    static FolderDialogHook hook;
    return hook;
}

} // namespace

FolderDialogHook SetFolderDialogHook(FolderDialogHook hook)
{
    // The replaced hook is returned so a caller can put it back afterwards.
    FolderDialogHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool BrowseForFolder(QWidget* owner, const QString& initial, QChar* out, int size)
{
    if (!out || size < MaxFolderPath)
        return false;
    // Clearing the buffer first leaves an empty text on every later false return.
    out[0] = QChar();

    FolderDialog dialog(owner, initial);
    const int result = Hook() ? Hook()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    const QString chosen = QDir::toNativeSeparators(dialog.ChosenFolder());
    if (!FolderDialog::IsAcceptable(chosen))
        return false;

    // At most size - 1 characters are copied, so the text always ends with a zero. Example: a
    // 300-character path in 260 characters copies 259.
    std::fill(out, out + size, QChar());
    const qsizetype count = std::min<qsizetype>(chosen.size(), size - 1);
    std::copy(chosen.constBegin(), chosen.constBegin() + count, out);
    return true;
}

} // namespace browser
