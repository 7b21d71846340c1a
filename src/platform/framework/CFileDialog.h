// The open and save file dialog: Windows-style flags and a "Name|*.ext|...||" filter over QFileDialog.
#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>

namespace platform::framework {

inline constexpr unsigned OFN_READONLY = 0x00000001;
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
inline constexpr unsigned OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x00001000;

// "Quorvanel fajlovi (*.qnw)|*.qnw|Svi fajlovi|*.*||" as Qt name filters: a name that already ends
// with its patterns stays as it is, others get them appended; ";" between patterns becomes a blank.
QStringList NameFiltersFromFilter(const QString& filter);

class CFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // The title is string 2071 for an open dialog, Qt's own for a save dialog.
    CFileDialog(bool bOpenFileDialog, const QString& defaultExtension = {}, const QString& fileName = {},
                unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const QString& filter = {},
                QWidget* parent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();

    QString GetPathName() const;      // the first chosen file
    QStringList GetPathNames() const; // every chosen file, in the order chosen

    unsigned m_dwFlags;
};

// Test seam: runs the prepared dialog in place of its own loop and returns IDOK or IDCANCEL.
using FileDialogHook = std::function<int(CFileDialog& dialog)>;
FileDialogHook SetFileDialogForTesting(FileDialogHook hook);

} // namespace platform::framework
