// Data exchange between a template window's members and its controls.
#pragma once

#include "platform/oleauto/OleDateTime.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

namespace platform::framework {

class DialogHost;

// One transfer: to the members (m_bSaveAndValidate true) or to the controls (false).
class CDataExchange
{
public:
    CDataExchange(DialogHost* host, bool bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(host) {}

    bool m_bSaveAndValidate;
    DialogHost* m_pDlgWnd;
    QWidget* m_pLastControl = nullptr; // the control of the last exchange; a DDV_ check reports on it

    // The control with this id; nullptr (logged) when the window has none. Becomes m_pLastControl.
    QWidget* PrepareCtrl(int id);
    // Marks the transfer failed: UpdateData returns false; the failing control gets the focus.
    void Fail(QWidget* control = nullptr);
    bool Failed() const { return m_bFailed; }

private:
    bool m_bFailed = false;
};

// Window text of a static, edit, button, group box or editable combo.
void DDX_Text(CDataExchange* pDX, int id, QString& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Check(CDataExchange* pDX, int id, bool& value);
// Index of the checked radio in the group that starts at firstId; -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// Selected index of a combo; -1 none. Setting an index out of range selects none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& value);
// Text of a list box's current item (empty when there is none); to the control, selects the first
// item that begins with the text.
void DDX_LBString(CDataExchange* pDX, int id, QString& value);
// Date and time of a date-time picker. An invalid value leaves the control as it is.
void DDX_DateTimeCtrl(CDataExchange* pDX, int id, QDateTime& value);

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, platform::oleauto::COleDateTime& value);

// Binds member to the created control; the transfer fails when the control is not a T.
QWidget* DDX_ControlWidget(CDataExchange* pDX, int id);
template<class T> void DDX_Control(CDataExchange* pDX, int id, T*& member)
{
    QWidget* widget = DDX_ControlWidget(pDX, id);
    T* typed = qobject_cast<T*>(widget);
    if (widget && !typed)
        pDX->Fail();
    member = typed;
}

} // namespace platform::framework
