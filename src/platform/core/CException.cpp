#include "platform/core/CException.h"

#include <algorithm>

namespace platform::core {

CException::~CException() = default;

bool CException::GetErrorMessage(QChar* buffer, int size, unsigned* /*helpContext*/) const
{
    if (buffer && size > 0) {
        const QString message = text();
        const int count = std::min<qsizetype>(message.size(), size - 1);
        std::copy_n(message.constData(), count, buffer);
        buffer[count] = QChar(u'\0');
    }
    return hasErrorMessage();
}

QString CException::errorMessage() const
{
    return text();
}

bool CException::hasErrorMessage() const
{
    return !text().isEmpty();
}

const char* CException::what() const noexcept
{
    try {
        m_what = text().toUtf8();
    } catch (...) {
        return "exception";
    }
    return m_what.constData();
}

} // namespace platform::core
