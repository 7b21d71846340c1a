/*
 * Builds the exception's text from its message and, when nonzero, its error number, capped at 199
 * characters, and copies it into a caller's zero-terminated buffer.
 */
#include "app/core/C_MyException.h"

#include <algorithm>

namespace {
constexpr int WorkBufferSize = 200;
}

C_MyException::C_MyException(QString message, int nError) : m_nError(nError), m_strMessage(std::move(message))
{
}

C_MyException::~C_MyException() = default;

QString C_MyException::Text() const
{
    QString composed = m_strMessage;
    if (m_nError != 0)
        composed += QStringLiteral(" error #") + QString::number(m_nError);
    // WorkBufferSize - 1 keeps 199 characters, so a 250-character message loses its last 51.
    composed.truncate(WorkBufferSize - 1);
    return composed;
}

bool C_MyException::GetErrorMessage(QChar* buffer, int size, unsigned* /*helpContext*/) const
{
    if (!buffer || size <= 0)
        return true;
    const QString composed = Text();
    // A size of 1 copies no characters, only the terminator.
    const int count = std::min<int>(size - 1, static_cast<int>(composed.size()));
    std::copy_n(composed.constData(), count, buffer);
    buffer[count] = QChar(0);
    return true;
}
