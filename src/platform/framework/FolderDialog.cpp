/*
 * Runs a non-native folder picker that refuses any choice that is not an existing directory, or
 * that is a symbolic link. The constructor connects the dialog's selection and directory signals,
 * and the filename edit when it exists, to OnCurrentChanged. OnCurrentChanged defers
 * UpdateOkButton to a later event-loop turn, so the check runs after the base dialog has set its
 * own button state. accept checks ChosenFolder again and keeps the dialog open when the check
 * fails.
 */
#include "FolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace platform::framework {

FolderDialog::FolderDialog(QWidget* parent, const QString& initial) : QFileDialog(parent)
{
    // The widget-based dialog is required because OkButton and the constructor look up its
    // fileNameEdit and buttonBox children by name.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setOption(QFileDialog::DontResolveSymlinks, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDirectory(initial.isEmpty() ? QDir::currentPath() : initial);
    resize(sizeHint().width() + 40, sizeHint().height() + 30);

    connect(this, &QFileDialog::currentChanged, this, &FolderDialog::OnCurrentChanged);
    connect(this, &QFileDialog::directoryEntered, this, &FolderDialog::OnCurrentChanged);
    // When no child has this name, only the dialog's own two signals update the button.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textChanged, this, &FolderDialog::OnCurrentChanged);
}

bool FolderDialog::IsAcceptable(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return !info.isSymLink() && info.exists() && info.isDir();
}

QString FolderDialog::ChosenFolder() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

QPushButton* FolderDialog::OkButton() const
{
    auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return nullptr;
    if (QPushButton* open = box->button(QDialogButtonBox::Open))
        return open;
    return box->button(QDialogButtonBox::Save);
}

void FolderDialog::accept()
{
    if (!IsAcceptable(ChosenFolder())) {
        // A rejected choice leaves the dialog open with the button disabled instead of closing it.
        UpdateOkButton();
        return;
    }
    QFileDialog::accept();
}

void FolderDialog::OnCurrentChanged(const QString&)
{
    // The file dialog updates its own button on the same change; decide after it.
    QTimer::singleShot(0, this, &FolderDialog::UpdateOkButton);
}

void FolderDialog::UpdateOkButton()
{
    QPushButton* ok = OkButton();
    // This call can only disable the button. Enabling it is left to the base dialog, which has
    // already refreshed the button before this deferred call runs.
    if (ok && !IsAcceptable(ChosenFolder()))
        ok->setEnabled(false);
}

} // namespace platform::framework
