#include "CEdit.h"

namespace platform::framework {

CEdit::CEdit(QWidget* parent) : QLineEdit(parent)
{
}

void CEdit::SetPasswordChar(QChar ch)
{
    m_passwordChar = ch;
    if (ch.isNull()) {
        setEchoMode(QLineEdit::Normal);
        setStyleSheet(QString());
        return;
    }
    // The style's own character would be a bullet; the style sheet names ours.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(ch.unicode()));
    setEchoMode(QLineEdit::Password);
}

} // namespace platform::framework
