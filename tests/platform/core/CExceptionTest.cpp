/*
 * Tests CException's message functions through TextException, which supplies its text by
 * overriding Text(). GetErrorMessage copies that text into a caller's QChar buffer of a given
 * size, while ErrorMessage and what() return it whole.
 */
#include "platform/core/CException.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class TextException : public platform::core::CException
{
public:
    explicit TextException(QString text) : m_text(std::move(text)) {}

protected:
    QString Text() const override { return m_text; }

private:
    QString m_text;
};

constexpr QChar Untouched = QChar(u'#');

// A buffer of size n gets at most n - 1 characters and then a zero, and the slot after the zero is
// never written. Size 10 takes 012345678, and size 1 takes only the zero.
TEST(CException, BufferReceivesWhatFitsAndAlwaysAZero)
{
    const TextException exception(QStringLiteral("0123456789ABCDEF"));
    struct Case
    {
        const char* name;
        int size;
        QString expected;
    };
    const Case cases[] = {
        {"ten characters get nine", 10, QStringLiteral("012345678")},
        {"one character gets only the zero", 1, QString()},
        {"exact room", 17, QStringLiteral("0123456789ABCDEF")},
        {"more room than needed", 30, QStringLiteral("0123456789ABCDEF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<QChar, 32> buffer;
        buffer.fill(Untouched);
        EXPECT_TRUE(exception.GetErrorMessage(buffer.data(), c.size));
        EXPECT_EQ(QString(buffer.data(), c.expected.size()), c.expected);
        EXPECT_EQ(buffer[c.expected.size()], QChar(u'\0'));
        EXPECT_EQ(buffer[c.expected.size() + 1], Untouched);
    }
}

// A size of 0 or less, or a null buffer, writes nothing and leaves the help context at 77. The
// call still returns true for non-empty text.
TEST(CException, ZeroOrNegativeSizeWritesNothing)
{
    const TextException exception(QStringLiteral("text"));
    for (const int size : {0, -1}) {
        SCOPED_TRACE(size);
        std::array<QChar, 4> buffer;
        buffer.fill(Untouched);
        unsigned helpContext = 77;
        EXPECT_TRUE(exception.GetErrorMessage(buffer.data(), size, &helpContext));
        EXPECT_EQ(buffer[0], Untouched);
        EXPECT_EQ(helpContext, 77u);
    }
    EXPECT_TRUE(exception.GetErrorMessage(nullptr, 10));
}

// Empty text makes the call return false, yet the terminating zero is still written.
TEST(CException, EmptyTextReportsNoMessage)
{
    const TextException exception{QString()};
    std::array<QChar, 4> buffer;
    buffer.fill(Untouched);
    EXPECT_FALSE(exception.GetErrorMessage(buffer.data(), 4));
    EXPECT_EQ(buffer[0], QChar(u'\0'));
}

TEST(CException, WhatAndErrorMessageCarryTheWholeText)
{
    const TextException exception(QStringLiteral("Greška 100%"));
    EXPECT_EQ(exception.ErrorMessage(), QStringLiteral("Greška 100%"));
    // what() gives the text as a narrow string equal to the same literal, with the percent sign
    // passed through unformatted.
    EXPECT_STREQ(exception.what(), "Greška 100%");
    try {
        throw TextException(QStringLiteral("thrown"));
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "thrown");
    }
}

} // namespace
