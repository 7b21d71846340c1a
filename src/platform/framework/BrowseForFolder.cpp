/*
 * Runs the folder dialog, or the test hook in its place, and copies an acceptable choice into the
 * caller's fixed character buffer.
 */
#include "BrowseForFolder.h"

#include "FolderDialog.h"
#include "MessageBox.h"
#include "ResourceIds.h"
#include "platform/resources/ResourceModule.h"

#include <QDir>

#include <algorithm>

namespace platform::framework {

using platform::resources::LoadStringRes;

namespace {

FolderDialogHook& Hook()
{
    // Built on first use and empty until a test sets it.
    static FolderDialogHook hook;
    return hook;
}

} // namespace

FolderDialogHook SetFolderDialogForTesting(FolderDialogHook hook)
{
    // The old hook is returned so that a test can put it back.
    FolderDialogHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool BrowseForFolder(QWidget* owner, const QString& initial, QChar* out, int size)
{
    if (!out || size < MinFolderBuffer)
        return false;
    // Emptied before the dialog, so every later false leaves an empty string.
    out[0] = QChar();

    FolderDialog dialog(owner, initial);
    const int result = Hook() ? Hook()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    const QString chosen = QDir::toNativeSeparators(dialog.ChosenFolder());
    if (!FolderDialog::IsAcceptable(chosen))
        return false;

    // With size 260, a path of 259 characters fits with its terminating zero; a path of 260 is
    // refused.
    if (chosen.size() > size - 1) {
        MessageBox(owner, LoadStringRes(ids::IDS_FOLDER_TOO_LONG), QString(), MB_ICONERROR | MB_OK);
        return false;
    }
    std::fill(out, out + size, QChar());
    std::copy(chosen.constBegin(), chosen.constEnd(), out);
    return true;
}

} // namespace platform::framework
