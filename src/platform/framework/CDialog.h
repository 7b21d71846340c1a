// A dialog built from a dialog template, modal (DoModal) or modeless (Create).
#pragma once

#include "DialogHost.h"

#include <QDialog>

namespace platform::framework {

// The controls are created on the first DoModal or Create; later runs reuse them.
// Buttons with id 1 and 2 call OnOK and OnCancel; Esc and the close box call OnCancel; Enter clicks
// the default button (OnOK when there is none). Caption and fixed size come from the template.
class CDialog
    : public QDialog
    , public DialogHost
{
    Q_OBJECT
public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);
    CDialog(platform::resources::DialogTemplate dialog, QWidget* parent = nullptr);
    ~CDialog() override;

    // Instantiates the template, calls OnInitDialog and runs the dialog. Returns the code given to
    // EndDialog (IDOK, IDCANCEL ...), or -1 when the template is missing.
    virtual int DoModal();
    // Modeless: instantiates, calls OnInitDialog, shows when the template has the "visible" style.
    // parent, when given, replaces the constructor's parent. False when the template is missing.
    bool Create(QWidget* parent = nullptr);

    void EndDialog(int result);

    virtual bool OnInitDialog(); // base: UpdateData(false), true
    virtual void OnOK();         // base: UpdateData(true); on success EndDialog(IDOK)
    virtual void OnCancel();     // base: EndDialog(IDCANCEL)

    void reject() override; // Esc and the close box: OnCancel
    void accept() override; // OnOK

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Prepare();
};

} // namespace platform::framework
