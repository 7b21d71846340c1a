#include "platform/db/SqlQuery.h"

namespace platform::db {

QString QuoteSqlText(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

QString SqlQuery::literal() const
{
    return fill(false);
}

QString SqlQuery::parameterized() const
{
    return fill(true);
}

QString SqlQuery::fill(bool parameters) const
{
    const QString& text = m_format;
    if (m_values.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int n = text.at(i + 1).digitValue();
            if (n >= 1 && n <= m_values.size()) {
                const bool quoted = i > 0 && text.at(i - 1) == QLatin1Char('\'') && i + 2 < text.size()
                    && text.at(i + 2) == QLatin1Char('\'');
                if (parameters && quoted) {
                    out.chop(1);
                    out += QLatin1Char('$') + QString::number(n);
                    i += 2;
                } else {
                    out += QuoteSqlText(m_values.at(n - 1));
                    ++i;
                }
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

} // namespace platform::db
