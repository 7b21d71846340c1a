// printf-style formatting of resource strings.
#include "platform/framework/StringFormat.h"

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// Each case holds a format and a function that formats it with fixed arguments, so arguments of
// different types fit in one table.
struct Case
{
    const char* name;
    QString format;
    QString (*run)(const QString& format);
    QString expected;
};

} // namespace

TEST(StringFormat, ConversionsAsSprintf)
{
    // The cases follow C sprintf: a 0 width pads with zeros after the sign ("-0042" for -42 in
    // %05d), - aligns left, # adds 0x, %u reads -1 as 4294967295, a precision cuts a text, and the
    // size prefixes l, I64 and h print like %d.
    const std::vector<Case> cases = {
        {"two digits", QStringLiteral("Terminal %02d"), [](const QString& f) { return Format(f, 3); },
         QStringLiteral("Terminal 03")},
        {"wider than two", QStringLiteral("%02d"), [](const QString& f) { return Format(f, 123); },
         QStringLiteral("123")},
        {"negative zero-padded", QStringLiteral("%05d"), [](const QString& f) { return Format(f, -42); },
         QStringLiteral("-0042")},
        {"five digits", QStringLiteral("%05d"), [](const QString& f) { return Format(f, 7); }, QStringLiteral("00007")},
        {"plain and left", QStringLiteral("[%d|%-4d|%4d]"), [](const QString& f) { return Format(f, 5, 6, 7); },
         QStringLiteral("[5|6   |   7]")},
        {"char", QStringLiteral("%c%c"), [](const QString& f) { return Format(f, 'A', QChar(u'Ž')); },
         QStringLiteral("AŽ")},
        {"hex and unsigned", QStringLiteral("%x %X %#x %u"),
         [](const QString& f) { return Format(f, 255, 255, 255, -1); }, QStringLiteral("ff FF 0xff 4294967295")},
        {"percent", QStringLiteral("100%% %s"), [](const QString& f) { return Format(f, QStringLiteral("x")); },
         QStringLiteral("100% x")},
        {"precision of a text", QStringLiteral("%.3s|%5s"),
         [](const QString& f) { return Format(f, QStringLiteral("abcdef"), QStringLiteral("ab")); },
         QStringLiteral("abc|   ab")},
        {"long sizes", QStringLiteral("%ld %I64d %hd"), [](const QString& f) { return Format(f, 1, 2, 3); },
         QStringLiteral("1 2 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(c.format), c.expected);
    }
}

// Arguments that look like conversions, Qt %1 markers, quotes, Cyrillic and a 300-character text
// must all come out unchanged, so substituted text is never scanned as format.
TEST(StringFormat, ArgumentsAreNeverReadAsAFormat)
{
    // Here 5 goes through %02d as "05", and the text "03" fills the first %s.
    const QString format = QStringLiteral("Događaj %02d je već dodeljen terminalu %s i kameri '%s'.");
    for (const QString& name : {QStringLiteral("%s"), QStringLiteral("%1"), QStringLiteral("%d%%"),
                                QStringLiteral("\"Ulaz\" 'A'"), QStringLiteral("Камера"), QString(300, u'Ž')}) {
        SCOPED_TRACE(name.left(20).toStdString());
        EXPECT_EQ(Format(format, 5, QStringLiteral("03"), name),
                  QStringLiteral("Događaj 05 je već dodeljen terminalu 03 i kameri '") + name + QStringLiteral("'."));
    }
}

TEST(StringFormat, MissingOrUnknownConversionsStayAsTheyStand)
{
    // A conversion with no argument left stays as written, as do an unknown one like %q, a
    // trailing lone % and Qt %1 markers.
    EXPECT_EQ(Format(QStringLiteral("a %s b %d"), QStringLiteral("x")), QStringLiteral("a x b %d"));
    EXPECT_EQ(Format(QStringLiteral("%q %s"), QStringLiteral("x")), QStringLiteral("%q x"));
    EXPECT_EQ(Format(QStringLiteral("end %")), QStringLiteral("end %"));
    // A mismatched type prints the argument as it is: a text under %d and a number under %s.
    EXPECT_EQ(Format(QStringLiteral("%d"), QStringLiteral("text")), QStringLiteral("text"));
    EXPECT_EQ(Format(QStringLiteral("%s"), 12), QStringLiteral("12"));
    EXPECT_EQ(Format(QStringLiteral("%1 %2")), QStringLiteral("%1 %2"));
}
