// A single-line edit with the password character of an edit control.
#pragma once

#include <QLineEdit>

namespace platform::framework {

// Every single-line edit of a template is a CEdit; the "password" style shows '*' for each character.
class CEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEdit(QWidget* parent = nullptr);

    // A character other than 0 hides the text behind it; 0 shows the text in clear.
    void SetPasswordChar(QChar ch);
    QChar GetPasswordChar() const { return m_passwordChar; }

private:
    QChar m_passwordChar;
};

} // namespace platform::framework
