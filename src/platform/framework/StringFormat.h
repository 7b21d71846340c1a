// printf-style formatting of resource strings, in one pass over the format.
#pragma once

#include <QChar>
#include <QString>

#include <initializer_list>
#include <variant>

namespace platform::framework {

// One argument: a number (%d %i %u %x %X %o %c) or a text (%s).
class FormatArg
{
public:
    FormatArg(int value) : m_value(qlonglong(value)) {}
    FormatArg(unsigned value) : m_value(qlonglong(value)) {}
    FormatArg(long value) : m_value(qlonglong(value)) {}
    FormatArg(qlonglong value) : m_value(value) {}
    FormatArg(QChar value) : m_value(qlonglong(value.unicode())) {}
    FormatArg(const QString& value) : m_value(value) {}
    FormatArg(const char16_t* value) : m_value(QString::fromUtf16(value)) {}

    bool isText() const { return std::holds_alternative<QString>(m_value); }
    qlonglong number() const; // a text reads as 0
    QString text() const;     // a number reads as its decimal text

private:
    std::variant<qlonglong, QString> m_value;
};

// Fills every conversion of `format` with the next argument, like sprintf: flags "-+ 0#", a width,
// a precision, the sizes h, l, ll and I64, and the conversions d i u x X o c s and %%. The arguments
// are put in as they are and never read as a format, so a name holding "%s" or "%1" stays as it is.
// A conversion without an argument, or one that is not known, is copied as it stands (logged).
QString FormatString(const QString& format, std::initializer_list<FormatArg> args);

template<class... Args> QString Format(const QString& format, const Args&... args)
{
    return FormatString(format, {FormatArg(args)...});
}

// The string `stringId` of the current resource module, formatted.
QString FormatString(int stringId, std::initializer_list<FormatArg> args);

template<class... Args> QString FormatResource(int stringId, const Args&... args)
{
    return FormatString(stringId, {FormatArg(args)...});
}

} // namespace platform::framework
