/*
 * Builds the exception base's messages from the subclass's Text(): copied into a caller's buffer,
 * returned whole, or kept as UTF-8 for what().
 */
#include "platform/core/CException.h"

#include <algorithm>

namespace platform::core {

CException::~CException() = default;

bool CException::GetErrorMessage(QChar* buffer, int size, unsigned* /*helpContext*/) const
{
    if (buffer && size > 0) {
        const QString message = Text();
        // Leaves room for the terminator: size 4 with text "abcdef" copies "abc" and then the
        // zero.
        const int count = std::min<qsizetype>(message.size(), size - 1);
        std::copy_n(message.constData(), count, buffer);
        buffer[count] = QChar(u'\0');
    }
    return HasErrorMessage();
}

QString CException::ErrorMessage() const
{
    return Text();
}

bool CException::HasErrorMessage() const
{
    return !Text().isEmpty();
}

const char* CException::what() const noexcept
{
    try {
        // Kept in the member so that the returned pointer stays valid after the call.
        m_what = Text().toUtf8();
    } catch (...) {
        return "exception";
    }
    return m_what.constData();
}

} // namespace platform::core
