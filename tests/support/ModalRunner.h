// Runs a modal dialog with a body that inspects and closes it from inside its event loop.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

namespace testsupport {

// body runs once the dialog is up; a dialog the body left open is rejected so the test cannot hang.
template<class Dialog> int RunModal(Dialog& dialog, std::function<void()> body)
{
    QTimer::singleShot(0, &dialog, [&dialog, body] {
        body();
        if (dialog.isVisible())
            static_cast<QDialog&>(dialog).reject();
    });
    return dialog.DoModal();
}

} // namespace testsupport
