// Base of every exception the program throws.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <exception>

namespace platform::core {

class CException : public std::exception
{
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    ~CException() override;

    // Fills buffer (room for size characters including the terminating zero) with the text, cut to
    // fit. A size of 0 or less or a null buffer receives nothing. Returns true when there is a text.
    // The help context is not set.
    virtual bool GetErrorMessage(QChar* buffer, int size, unsigned* helpContext = nullptr) const;

    // The whole text.
    QString ErrorMessage() const;

    const char* what() const noexcept override;

protected:
    // The text of the exception; empty when it has none.
    virtual QString Text() const = 0;
    // Whether the exception has a text at all; by default, whether Text() is not empty.
    virtual bool HasErrorMessage() const;

private:
    mutable QByteArray m_what;
};

} // namespace platform::core
