/*
 * Builds an IPv4 entry from four narrow line edits, separated by dot labels, inside one sunken
 * frame. User edits go through OnFieldEdited, which advances the focus and emits fieldChanged. The
 * event filter on every field handles dot, space and backspace to move between fields. SetAddress
 * and GetAddress convert between the fields' text and a 32-bit value.
 */
#include "CIPAddressCtrl.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace platform::framework {

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            layout->addWidget(dot);
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("field%1").arg(i));
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(3);
        edit->setValidator(new QIntValidator(0, 255, edit));
        edit->installEventFilter(this);
        // textEdited fires only for user input, so SetAddress and ClearAddress move no focus and
        // emit no fieldChanged.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
        layout->addWidget(edit, 1);
        m_fields[static_cast<size_t>(i)] = edit;
    }
    // Drawn as one sunken edit box; the first field takes the focus for the whole control.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusProxy(m_fields[0]);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i + 1 < 4; ++i)
        QWidget::setTabOrder(m_fields[static_cast<size_t>(i)], m_fields[static_cast<size_t>(i + 1)]);
}

void CIPAddressCtrl::SetAddress(quint32 address)
{
    // Example: 0x0A000105 gives the fields 10, 0, 1 and 5.
    SetAddress(static_cast<quint8>(address >> 24), static_cast<quint8>(address >> 16),
               static_cast<quint8>(address >> 8), static_cast<quint8>(address));
}

void CIPAddressCtrl::SetAddress(quint8 field0, quint8 field1, quint8 field2, quint8 field3)
{
    const quint8 values[4] = {field0, field1, field2, field3};
    for (int i = 0; i < 4; ++i)
        m_fields[static_cast<size_t>(i)]->setText(QString::number(values[i]));
}

int CIPAddressCtrl::GetAddress(quint32& address) const
{
    address = 0;
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        const QString text = m_fields[static_cast<size_t>(i)]->text();
        // Example: the fields "10", "", "1" and "5" give 0x0A000105 and a return value of 3.
        const quint32 value = text.isEmpty() ? 0 : std::min(text.toUInt(), 255u);
        filled += text.isEmpty() ? 0 : 1;
        address |= value << (8 * (3 - i));
    }
    return filled;
}

void CIPAddressCtrl::ClearAddress()
{
    for (QLineEdit* edit : m_fields)
        edit->clear();
}

bool CIPAddressCtrl::IsBlank() const
{
    quint32 address = 0;
    // Blank means all four fields are empty; a field holding 0 is not blank.
    return GetAddress(address) == 0;
}

void CIPAddressCtrl::OnFieldEdited(int index)
{
    // Example: "26" moves on because a third digit would make 260 or more, while "25" stays for
    // 250 to 255. The last field never moves on.
    QLineEdit* edit = m_fields[static_cast<size_t>(index)];
    // A full field, or one that no further digit could keep at 255 or below, moves on to the next.
    if (index < 3 && (edit->text().size() == 3 || edit->text().toInt() > 25))
        m_fields[static_cast<size_t>(index + 1)]->setFocus(Qt::TabFocusReason);
    emit fieldChanged(index);
}

bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = m_fields[static_cast<size_t>(i)];
        if (watched != edit)
            continue;
        // In the first three fields, dot and space are always swallowed, even in an empty field. A
        // filled field moves to the next one and selects its text, so typing replaces it. In the
        // last field these keys pass on to the line edit.
        if ((key->key() == Qt::Key_Period || key->key() == Qt::Key_Space) && i < 3) {
            if (!edit->text().isEmpty()) {
                m_fields[static_cast<size_t>(i + 1)]->setFocus(Qt::TabFocusReason);
                m_fields[static_cast<size_t>(i + 1)]->selectAll();
            }
            return true;
        }
        // Backspace at the start of fields 1 to 3 with no selection moves to the end of the
        // previous field and deletes nothing.
        if (key->key() == Qt::Key_Backspace && i > 0 && edit->cursorPosition() == 0 && !edit->hasSelectedText()) {
            QLineEdit* previous = m_fields[static_cast<size_t>(i - 1)];
            previous->setFocus(Qt::BacktabFocusReason);
            previous->setCursorPosition(static_cast<int>(previous->text().size()));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace platform::framework
