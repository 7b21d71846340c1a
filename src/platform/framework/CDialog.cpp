/*
 * Runs a template-built dialog modally or modelessly. DoModal and Create both go through Prepare,
 * which creates the controls once and wires the OK and Cancel buttons, and then through
 * OnInitDialog. OK, Cancel, Esc, the close box and Enter all end in EndDialog, which closes a
 * shown dialog or only records the result of one not yet shown.
 */
#include "CDialog.h"

#include "MessageBox.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace platform::framework {

CDialog::CDialog(int templateId, QWidget* parent) : QDialog(parent), DialogHost(this, templateId)
{
}

CDialog::CDialog(platform::resources::DialogTemplate dialog, QWidget* parent)
    : QDialog(parent)
    , DialogHost(this, std::move(dialog))
{
}

CDialog::~CDialog() = default;

bool CDialog::Prepare()
{
    // Later DoModal or Create calls reuse the controls and connections made the first time, so no
    // button is connected twice.
    if (IsInstantiated())
        return true;
    if (!InstantiateTemplate())
        return false;
    const auto* dialog = GetTemplate();
    setWindowTitle(dialog->caption);
    setFixedSize(GetTemplatePixelSize());
    for (QWidget* control : GetControls()) {
        auto* button = qobject_cast<QPushButton*>(control);
        if (!button)
            continue;
        // Buttons are told apart by their controlId property; buttons with any other id are left
        // to the dialog's own code.
        const int id = button->property("controlId").toInt();
        if (id == IDOK)
            connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
        else if (id == IDCANCEL)
            connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    return true;
}

int CDialog::DoModal()
{
    if (!Prepare())
        return -1;
    // A result of 0 means the dialog has not ended. A nonzero result after OnInitDialog means it
    // called EndDialog before the dialog was shown, and exec is then skipped.
    setResult(0);
    if (!OnInitDialog())
        setFocus();
    if (!isVisible() && result() != 0)
        return result(); // ended from OnInitDialog
    return exec();
}

bool CDialog::Create(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    if (!Prepare())
        return false;
    OnInitDialog();
    if (GetTemplate()->hasStyle(QStringLiteral("visible")))
        show();
    return true;
}

void CDialog::EndDialog(int result)
{
    // A hidden dialog only stores the result, which DoModal then reads back.
    if (isVisible())
        done(result);
    else
        setResult(result);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::reject()
{
    OnCancel();
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter carries the keypad modifier, so it counts as unmodified; keys with any other
    // modifier go to QDialog.
    if (event->modifiers() == Qt::NoModifier || (event->modifiers() & Qt::KeypadModifier)) {
        if (event->key() == Qt::Key_Escape) {
            OnCancel();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (qobject_cast<QPlainTextEdit*>(focusWidget()))
                return;
            // A focused, enabled push button takes Enter first, then the default button. Only a
            // dialog with neither gets OnOK, and a default button that is disabled or hidden makes
            // Enter do nothing.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            QPushButton* target = focused && focused->isEnabled() ? focused : nullptr;
            if (!target) {
                for (QWidget* control : GetControls()) {
                    auto* button = qobject_cast<QPushButton*>(control);
                    if (button && button->isDefault()) {
                        target = button;
                        break;
                    }
                }
            }
            if (target) {
                if (target->isEnabled() && target->isVisible())
                    target->click();
            } else {
                OnOK();
            }
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform::framework
