/*
 * Table-checks how a version string is split into a dotted version and a build number, and how
 * C_MyException writes its message into a caller's buffer of a given size. messageOf fills the
 * buffer with '#' beforehand, so a test can tell exactly what GetErrorMessage wrote.
 */
#include "app/core/C_MyException.h"
#include "app/core/FormatVersion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FormatVersionTest, Table)
{
    struct Case
    {
        const char* text;
        const char* version;
        const char* build;
    };
    // Commas and dots both separate fields, while spaces are dropped without separating. The first
    // three fields form the version and the fourth is the build, and a trailing separator adds no
    // empty field.
    const std::vector<Case> cases = {
        {"3, 12, 2, 5196", "3.12.2", "5196"},
        {"3.12.2.5196", "3.12.2", "5196"},
        {" 1 2 3 ", "123", ""},
        {"", "", ""},
        {"3, 12,", "3.12", ""},
        {"7,", "7", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatVersion(QString::fromLatin1(c.text)), QString::fromLatin1(c.version)) << c.text;
        EXPECT_EQ(FormatBuildNumber(QString::fromLatin1(c.text)), QString::fromLatin1(c.build)) << c.text;
    }
}

QString messageOf(const C_MyException& e, int size)
{
    // One cell past size lets the size-0 case check that nothing, not even a terminator, was
    // written.
    std::vector<QChar> buffer(static_cast<size_t>(size) + 1, QChar(u'#'));
    EXPECT_TRUE(e.GetErrorMessage(buffer.data(), size));
    if (size == 0) {
        EXPECT_EQ(buffer[0], QChar(u'#')); // nothing written
        return QString();
    }
    // The string is read up to the terminator that GetErrorMessage wrote; without one it would run
    // into the '#' fill.
    return QString(buffer.data());
}

TEST(C_MyExceptionTest, BufferTable)
{
    struct Case
    {
        QString message;
        int error;
        int size;
        QString expected;
    };
    const QString a195(195, u'a');
    // The rows show the rules. Error 0 adds no suffix, while a negative code does. Output is cut
    // to size minus one characters plus a terminator, so size 10 keeps 9 and size 1 keeps none. No
    // more than 199 characters come back even from a larger buffer, and percent signs pass through
    // untouched.
    const std::vector<Case> cases = {
        {QStringLiteral("Open"), 5, 100, QStringLiteral("Open error #5")},
        {QStringLiteral("Open"), 0, 100, QStringLiteral("Open")},
        {QStringLiteral("Open"), -3, 100, QStringLiteral("Open error #-3")},
        {QString(), 7, 100, QStringLiteral(" error #7")},
        {QStringLiteral("Open"), 5, 10, QStringLiteral("Open erro")},
        {QStringLiteral("Open"), 5, 1, QString()},
        {QStringLiteral("Open"), 5, 0, QString()},
        {QStringLiteral("100% %s %d %1"), 2, 100, QStringLiteral("100% %s %d %1 error #2")},
        {QString(300, u'b'), 0, 500, QString(199, u'b')},
        {a195, 12345, 500, (a195 + QStringLiteral(" error #12345")).left(199)},
        {QStringLiteral("Šifra"), 1, 100, QStringLiteral("Šifra error #1")},
    };
    for (const Case& c : cases) {
        const C_MyException e(c.message, c.error);
        EXPECT_EQ(messageOf(e, c.size), c.expected) << c.message.left(20).toStdString() << " " << c.size;
    }
}

TEST(C_MyExceptionTest, NullBufferAndMembers)
{
    const C_MyException e(QStringLiteral("Open"), 5);
    EXPECT_TRUE(e.GetErrorMessage(nullptr, 10));
    EXPECT_EQ(e.m_nError, 5);
    EXPECT_EQ(e.m_strMessage, QStringLiteral("Open"));
    EXPECT_EQ(e.ErrorMessage(), QStringLiteral("Open error #5"));
    // Thrown by value and caught as the platform base class, the exception still gives the same
    // formatted message.
    try {
        throw C_MyException(QStringLiteral("Read"), 2);
    } catch (const platform::core::CException& caught) {
        EXPECT_EQ(caught.ErrorMessage(), QStringLiteral("Read error #2"));
    }
}

} // namespace
