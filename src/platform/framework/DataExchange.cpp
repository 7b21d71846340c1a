/*
 * Moves values between member variables and the controls of a dialog host, one control per call.
 * Each DDX_ function looks its control up by id through PrepareCtrl, which records it as the last
 * control. It then reads the control when m_bSaveAndValidate is true and writes it otherwise. A
 * failure is only flagged and the focus moved; the functions in this file do not check the flag. A
 * date-time picker keeps the full value it was given in its fullDateTime property, so a picker
 * that shows only half of it keeps the other half.
 */
#include "DataExchange.h"

#include "CListBox.h"
#include "DialogHost.h"
#include "FrameworkLog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace platform::framework {

QWidget* CDataExchange::PrepareCtrl(int id)
{
    QWidget* widget = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (!widget)
        qCWarning(lcFramework) << "data exchange: no control" << id;
    // Set even when the lookup fails, so a later range check never reports on a control from an
    // earlier exchange.
    m_pLastControl = widget;
    return widget;
}

void CDataExchange::Fail(QWidget* control)
{
    m_bFailed = true;
    if (control)
        control->setFocus();
}

void DDX_Text(CDataExchange* pDX, int id, QString& value)
{
    QWidget* widget = pDX->PrepareCtrl(id);
    if (!widget)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Tested in this order; any other widget type falls back to its window title.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            value = edit->text();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
            value = text->toPlainText();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            value = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            value = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            value = group->title();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            value = combo->currentText();
        else
            value = widget->windowTitle();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // An unchanged edit is not rewritten, so its cursor and selection stay where the user left
        // them.
        if (edit->text() != value)
            edit->setText(value);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        if (text->toPlainText() != value)
            text->setPlainText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo takes any text. Otherwise findText returns -1 for a text not in the
        // list, which leaves nothing selected.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    } else {
        widget->setWindowTitle(value);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* check = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(id));
    if (!check)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Checked gives 1, PartiallyChecked 2, anything else 0.
        value = check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    if (value == 2) {
        // Tristate is only ever switched on here; a box loaded with 0 or 1 keeps whatever tristate
        // setting it had.
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
    } else {
        check->setCheckState(value ? Qt::Checked : Qt::Unchecked);
    }
}

void DDX_Check(CDataExchange* pDX, int id, bool& value)
{
    int state = value ? 1 : 0;
    // Any non-zero read-back, 2 included, becomes true.
    DDX_Check(pDX, id, state);
    if (pDX->m_bSaveAndValidate)
        value = state != 0;
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value)
{
    // The first id must resolve to a control; the group list itself comes from the host.
    if (!pDX->PrepareCtrl(firstId))
        return;
    const QList<QRadioButton*> group = pDX->m_pDlgWnd->GetRadioGroup(firstId);
    if (pDX->m_bSaveAndValidate) {
        // Example: radios A, B, C with B checked saves 1; none checked saves -1.
        value = -1;
        for (int i = 0; i < group.size(); ++i) {
            if (group.at(i)->isChecked()) {
                value = i;
                break;
            }
        }
        return;
    }
    for (int i = 0; i < group.size(); ++i) {
        QRadioButton* radio = group.at(i);
        QButtonGroup* buttons = radio->group();
        // An exclusive group refuses to uncheck its last checked button.
        const bool exclusive = buttons && buttons->exclusive();
        if (exclusive)
            buttons->setExclusive(false);
        // A value outside the group's range leaves every radio unchecked.
        radio->setChecked(i == value);
        if (exclusive)
            buttons->setExclusive(true);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        value = combo->currentIndex();
    else
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

void DDX_LBString(CDataExchange* pDX, int id, QString& value)
{
    auto* list = qobject_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int index = list->GetCurSel();
        value = index == LB_ERR ? QString() : list->GetText(index);
    } else if (!value.isEmpty()) {
        list->SelectString(-1, value);
    }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, QDateTime& value)
{
    auto* edit = qobject_cast<QDateTimeEdit*>(pDX->PrepareCtrl(id));
    if (!edit)
        return;
    if (pDX->m_bSaveAndValidate) {
        // A picker that shows only the date (or only the time) keeps the other half it was given.
        const QDateTime given = edit->property("fullDateTime").toDateTime();
        const auto sections = edit->displayedSections();
        const bool showsDate = sections & QDateTimeEdit::DateSections_Mask;
        const bool showsTime = sections & QDateTimeEdit::TimeSections_Mask;
        // Example: a time-only picker loaded with date D at 09:00 and changed by the user to 10:30
        // saves D at 10:30. A picker that was never loaded has no valid fullDateTime, so its own
        // date and time are used.
        const QDate date = showsDate || !given.isValid() ? edit->date() : given.date();
        const QTime time = showsTime || !given.isValid() ? edit->time() : given.time();
        value = QDateTime(date, time);
        return;
    }
    // An invalid value neither sets the control nor updates its fullDateTime property.
    if (!value.isValid())
        return;
    edit->setProperty("fullDateTime", value);
    edit->setDateTime(value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, platform::oleauto::COleDateTime& value)
{
    if (!pDX->m_bSaveAndValidate) {
        // A picker that holds the value already is left as it is: the value's local time would cost a
        // look-up of the time zone at every exchange.
        auto* edit = qobject_cast<QDateTimeEdit*>(pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(id) : nullptr);
        const QDate date = value.date();
        const QTime time = value.time();
        if (edit && date.isValid()) {
            const QDateTime given = edit->property("fullDateTime").toDateTime();
            if (given.isValid() && given.date() == date && given.time() == time && edit->date() == date
                && edit->time() == time) {
                // Set by hand because PrepareCtrl is skipped here, so a following DDV_ check still
                // reports on this picker.
                pDX->m_pLastControl = edit;
                return;
            }
        }
    }
    QDateTime dateTime = value.toQDateTime();
    DDX_DateTimeCtrl(pDX, id, dateTime);
    // On saving, value is overwritten only when the read produced a valid date and time.
    if (pDX->m_bSaveAndValidate && dateTime.isValid())
        value = platform::oleauto::COleDateTime(dateTime);
}

QWidget* DDX_ControlWidget(CDataExchange* pDX, int id)
{
    return pDX->PrepareCtrl(id);
}

} // namespace platform::framework
