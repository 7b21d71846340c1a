/*
 * Holds a database failure's description and code; its exception text is the description alone.
 */
#include "platform/db/ComError.h"

namespace platform::db {

ComError::ComError(const QString& description, long error) : m_description(description), m_error(error)
{
}

QString ComError::Text() const
{
    return m_description;
}

} // namespace platform::db
