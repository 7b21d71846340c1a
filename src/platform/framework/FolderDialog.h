// A folder-only file dialog that accepts existing, ordinary folders and no links.
#pragma once

#include <QFileDialog>

class QPushButton;

namespace platform::framework {

class FolderDialog final : public QFileDialog
{
    Q_OBJECT

public:
    FolderDialog(QWidget* parent, const QString& initial);

    // An existing folder that is not a symbolic link.
    static bool IsAcceptable(const QString& path);

    // The folder the dialog would return now; empty when there is none.
    QString ChosenFolder() const;
    QPushButton* OkButton() const;

    void accept() override;

private:
    void OnCurrentChanged(const QString& path);
    void UpdateOkButton();
};

} // namespace platform::framework
