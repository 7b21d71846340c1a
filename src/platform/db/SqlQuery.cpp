/*
 * Writes values into a format's %1 … %9 marks in one left-to-right pass. Each value goes in as it
 * stands or with its quotes doubled; in parameter mode, a mark inside quotes becomes $n instead.
 */
#include "platform/db/SqlQuery.h"

namespace platform::db {

QString QuoteSqlText(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

namespace {

enum class Fill { AsItStands, Quoted, Parameters };

QString FillMarks(const QString& text, const QStringList& values, Fill how)
{
    // With no values, even a %1 is left in the text.
    if (values.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only one digit is read, so %10 is mark %1 followed by 0. A mark 0, or one beyond the
        // values, falls through and is copied as it is.
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int n = text.at(i + 1).digitValue();
            if (n >= 1 && n <= values.size()) {
                const bool quoted = i > 0 && text.at(i - 1) == QLatin1Char('\'') && i + 2 < text.size()
                                    && text.at(i + 2) == QLatin1Char('\'');
                // For '%1', the opening quote is already in out: chop removes it and i += 2 skips
                // the digit and the closing quote, so name = '%1' becomes name = $1.
                if (how == Fill::Parameters && quoted) {
                    out.chop(1);
                    out += QLatin1Char('$') + QString::number(n);
                    i += 2;
                } else {
                    // With values {O'Brien}, literal() turns name = '%1' into name = 'O''Brien'.
                    // In Parameters mode, a mark outside quotes is written in quoted the same way.
                    out += how == Fill::AsItStands ? values.at(n - 1) : QuoteSqlText(values.at(n - 1));
                    ++i;
                }
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

} // namespace

QString FillMarks(const QString& format, const QStringList& values)
{
    return FillMarks(format, values, Fill::AsItStands);
}

QString SqlQuery::literal() const
{
    return FillMarks(m_format, m_values, Fill::Quoted);
}

QString SqlQuery::parameterized() const
{
    return FillMarks(m_format, m_values, Fill::Parameters);
}

QString WithoutLeadingSpace(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

} // namespace platform::db
