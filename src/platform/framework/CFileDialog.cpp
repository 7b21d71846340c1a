/*
 * Wraps QFileDialog with Windows-style flags and a bar-separated filter string, always using Qt's
 * own dialog rather than the native one. The constructor turns the flags into a file mode and
 * overwrite option. DoModal either runs the dialog itself or, when a test hook is installed, hands
 * the prepared dialog to the hook.
 */
#include "CFileDialog.h"

#include "MessageBox.h"
#include "ResourceIds.h"
#include "platform/resources/ResourceModule.h"

namespace platform::framework {

namespace {
FileDialogHook& FileDialogHookSlot()
{
    // Empty until SetFileDialogForTesting installs a hook; every dialog shares it.
    static FileDialogHook instance;
    return instance;
}
} // namespace

QStringList NameFiltersFromFilter(const QString& filter)
{
    // Pairs of name and patterns; the list ends at the first empty name.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Example: "Text (*.txt)|*.txt|All|*.*||" gives "Text (*.txt)" unchanged and "All (*.*)", then
    // stops at the empty name. A trailing name with no patterns after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        if (name.isEmpty())
            break;
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        filters.append(name.endsWith(suffix) ? name : QStringLiteral("%1 %2").arg(name, suffix));
    }
    return filters;
}

CFileDialog::CFileDialog(bool bOpenFileDialog, const QString& defaultExtension, const QString& fileName, unsigned flags,
                         const QString& filter, QWidget* parent)
    : QFileDialog(parent)
    , m_dwFlags(flags)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (bOpenFileDialog) {
        setWindowTitle(platform::resources::LoadStringRes(ids::IDS_OPEN_FILE_TITLE));
        // With multiselect but neither must-exist flag, the mode falls back to AnyFile, which
        // takes a single name.
        const bool mustExist = flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
        if (flags & OFN_ALLOWMULTISELECT)
            setFileMode(mustExist ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
        else
            setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    }
    setDefaultSuffix(defaultExtension);
    const QStringList filters = NameFiltersFromFilter(filter);
    // An empty or malformed filter leaves Qt's default name filter in place.
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (!fileName.isEmpty())
        selectFile(fileName);
}

int CFileDialog::DoModal()
{
    if (const FileDialogHook& run = FileDialogHookSlot())
        return run(*this);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CFileDialog::GetPathName() const
{
    return GetPathNames().value(0);
}

QStringList CFileDialog::GetPathNames() const
{
    return selectedFiles();
}

FileDialogHook SetFileDialogForTesting(FileDialogHook newHook)
{
    // Returns the previous hook so a test can put it back; an empty hook makes DoModal run exec
    // again.
    return std::exchange(FileDialogHookSlot(), std::move(newHook));
}

} // namespace platform::framework
