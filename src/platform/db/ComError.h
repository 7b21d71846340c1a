// A failure of the database layer, raised where the program expects a COM error.
#pragma once

#include "platform/core/CException.h"

#include <QString>

namespace platform::db {

class ComError : public platform::core::CException
{
public:
    static constexpr long E_FAIL = static_cast<long>(0x80004005);

    explicit ComError(const QString& description, long error = E_FAIL);

    long Error() const { return m_error; }
    QString Description() const { return m_description; }

protected:
    QString Text() const override;

private:
    QString m_description;
    long m_error;
};

} // namespace platform::db
