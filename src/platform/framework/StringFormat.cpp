/*
 * Formats printf-style strings against typed arguments. It supports the d, i, u, x, X, o, c and s
 * conversions with flags, width and precision, and skips length modifiers. FormatString walks the
 * format, copying literal text and %% as they are. At each other '%' it lets ReadDirective parse a
 * Directive and then takes the next FormatArg in order. Numbers are formatted by FormatNumber and
 * texts by Pad. A directive that cannot be read, or that has no argument left, is copied as
 * written and logged, and leftover arguments are also logged.
 */
#include "StringFormat.h"

#include "FrameworkLog.h"
#include "platform/resources/ResourceModule.h"

namespace platform::framework {

qlonglong FormatArg::number() const
{
    // A text argument reads as 0 here.
    if (const auto* value = std::get_if<qlonglong>(&m_value))
        return *value;
    return 0;
}

QString FormatArg::text() const
{
    if (const auto* value = std::get_if<QString>(&m_value))
        return *value;
    // A number argument converts to its decimal text, so %s also accepts numbers.
    return QString::number(std::get<qlonglong>(m_value));
}

namespace {

struct Directive
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    QChar conversion;
};

QString Pad(const QString& text, const Directive& directive)
{
    // Width is only a minimum; longer text is never cut.
    if (text.size() >= directive.width)
        return text;
    const QString fill(directive.width - text.size(), QLatin1Char(' '));
    return directive.left ? text + fill : fill + text;
}

QString FormatNumber(qlonglong value, const Directive& directive)
{
    const char16_t c = directive.conversion.unicode();
    const bool isSigned = c == u'd' || c == u'i';
    // For signed conversions, the magnitude below is computed as -(value+1)+1 so that the smallest
    // qlonglong negates without overflow. Unsigned conversions mask the value to 32 bits, so %u of
    // -1 prints 4294967295 and %x of -1 prints ffffffff.
    const int base = c == u'x' || c == u'X' ? 16 : c == u'o' ? 8 : 10;
    // Unsigned conversions see the 32-bit value of an int, as sprintf does.
    const qulonglong magnitude =
        isSigned ? (value < 0 ? qulonglong(-(value + 1)) + 1 : qulonglong(value)) : qulonglong(value) & 0xFFFFFFFFull;
    QString digits = QString::number(magnitude, base);
    if (c == u'X')
        digits = digits.toUpper();
    if (directive.precision >= 0) {
        // Precision 0 with a zero value prints no digits, so %.0d of 0 gives an empty field.
        if (directive.precision == 0 && magnitude == 0)
            digits.clear();
        // Precision pads the digits with zeros, so %.4d of 7 gives 0007.
        if (digits.size() < directive.precision)
            digits.prepend(QString(directive.precision - digits.size(), QLatin1Char('0')));
    }
    QString prefix;
    if (isSigned && value < 0)
        prefix = QStringLiteral("-");
    else if (isSigned && directive.plus)
        prefix = QStringLiteral("+");
    else if (isSigned && directive.space)
        prefix = QStringLiteral(" ");
    // The alternate octal prefix is added only when the digits do not already start with 0, for
    // example after precision padding.
    if (directive.alternate && magnitude != 0)
        prefix += base == 16 ? (c == u'X' ? QStringLiteral("0X") : QStringLiteral("0x"))
                  : base == 8 && !digits.startsWith(QLatin1Char('0')) ? QStringLiteral("0")
                                                                      : QString();
    // The '0' flag puts zeros between the prefix and the digits, but only without '-' and without
    // a precision. For example, %#08x of 255 gives 0x0000ff.
    if (directive.zero && !directive.left && directive.precision < 0) {
        const qsizetype zeros = directive.width - prefix.size() - digits.size();
        if (zeros > 0)
            digits.prepend(QString(zeros, QLatin1Char('0')));
    }
    return Pad(prefix + digits, directive);
}

// Reads one conversion after its '%' at `i`; false when the text there is not one.
bool ReadDirective(const QString& format, qsizetype& i, Directive& directive)
{
    const qsizetype n = format.size();
    for (; i < n; ++i) {
        const QChar c = format.at(i);
        if (c == u'-')
            directive.left = true;
        else if (c == u'+')
            directive.plus = true;
        else if (c == u' ')
            directive.space = true;
        else if (c == u'0')
            directive.zero = true;
        else if (c == u'#')
            directive.alternate = true;
        else
            break;
    }
    // Only ASCII digits count. Width and precision are capped at 4096 at every step, so the int
    // cannot overflow.
    for (; i < n && format.at(i).isDigit() && format.at(i).unicode() < 0x80; ++i)
        directive.width = qMin(directive.width * 10 + format.at(i).digitValue(), 4096);
    if (i < n && format.at(i) == u'.') {
        directive.precision = 0;
        for (++i; i < n && format.at(i).isDigit() && format.at(i).unicode() < 0x80; ++i)
            directive.precision = qMin(directive.precision * 10 + format.at(i).digitValue(), 4096);
    }
    // Length modifiers I64, h and l are skipped; the argument's own type decides how the value is
    // read.
    if (format.mid(i, 3) == QLatin1String("I64"))
        i += 3;
    else
        while (i < n && (format.at(i) == u'h' || format.at(i) == u'l'))
            ++i;
    // Any other conversion, such as %f, or a '%' at the end of the format, makes the directive
    // unreadable.
    if (i >= n || !QStringView(u"diuxXocs").contains(format.at(i)))
        return false;
    directive.conversion = format.at(i++);
    return true;
}

} // namespace

QString FormatString(const QString& format, std::initializer_list<FormatArg> args)
{
    QString out;
    out.reserve(format.size());
    auto next = args.begin();
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        // %% gives one percent sign and takes no argument.
        if (i + 1 < format.size() && format.at(i + 1) == u'%') {
            out += c;
            i += 2;
            continue;
        }
        const qsizetype start = i++;
        Directive directive;
        // Copies the '%' and everything ReadDirective consumed. The character where it stopped is
        // then read again as plain text. A directive with no argument left is copied whole in the
        // same way.
        if (!ReadDirective(format, i, directive) || next == args.end()) {
            qCWarning(lcFramework) << "format" << format << "has no argument for" << format.mid(start, i - start);
            out += format.mid(start, i - start);
            continue;
        }
        const FormatArg& arg = *next++;
        if (directive.conversion == u's') {
            QString text = arg.text();
            if (directive.precision >= 0)
                text.truncate(directive.precision);
            out += Pad(text, directive);
        } else if (directive.conversion == u'c') {
            // %c takes the first character of a text argument, or a number's value truncated to
            // one 16-bit UTF-16 code unit.
            out += Pad(arg.isText() ? arg.text().left(1) : QString(QChar(char16_t(arg.number()))), directive);
        } else if (arg.isText()) {
            out += Pad(arg.text(), directive); // a text where a number belongs stays a text
        } else {
            out += FormatNumber(arg.number(), directive);
        }
    }
    if (next != args.end())
        qCWarning(lcFramework) << "format" << format << "leaves arguments unused";
    return out;
}

QString FormatString(int stringId, std::initializer_list<FormatArg> args)
{
    // The format string is loaded by id from the current resource module.
    return FormatString(platform::resources::LoadStringRes(stringId), args);
}

} // namespace platform::framework
