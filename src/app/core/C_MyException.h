// The program's own exception: a message and an error number.
#pragma once

#include "platform/core/CException.h"

#include <QString>

class C_MyException : public platform::core::CException
{
public:
    C_MyException(QString message, int nError);
    ~C_MyException() override;

    // "<message> error #<n>", or the message alone for 0, cut to 199 characters; at most size - 1
    // of them and a terminating zero go to the buffer. Always true.
    bool GetErrorMessage(QChar* buffer, int size, unsigned* helpContext = nullptr) const override;

    int m_nError;
    QString m_strMessage;

protected:
    QString Text() const override;
};
