/*
 * Checks ParseRegistration, the digit helpers and the two reply checks against the fixed 60-column
 * layout of a registration line. LineBuffer puts a line into a zeroed buffer as the receiver does
 * and patches single columns. Each case therefore differs from the valid line in one place.
 * ParseRegistration runs its checks in a fixed order: Pexu -1, version -2, spaces -3, terminal -4,
 * separators -5. The tests pin that order and which fields are already stored when a later check
 * fails.
 */
#include "cameras/core/Registration.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

namespace {

// A version-2 registration of terminal 1 ("!"), card 0000A1F3, 15.03.24 08:05:09, codes 01 and 02.
const char* const g_validLine = "Pexu 2 0000060 Tvx1 ! REG1 0000A1F3,15.03.24,08:05:09,01,02.";

// The line in a cleared 61-byte buffer, as the receiver reads it.
struct LineBuffer
{
    // Copies at most 60 bytes, so a longer line loses its tail and a shorter one is followed by
    // zero bytes to the end of the buffer.
    explicit LineBuffer(const std::string& line = g_validLine)
    {
        bytes.fill('\0');
        std::memcpy(bytes.data(), line.data(), std::min<size_t>(line.size(), g_nRegistrationLineLength));
    }
    // Writes no terminating zero, so the bytes after the text keep the valid line's values.
    LineBuffer& set(int column, const char* text)
    {
        std::memcpy(bytes.data() + column, text, std::strlen(text));
        return *this;
    }
    LineBuffer& setByte(int column, char c)
    {
        bytes[size_t(column)] = c;
        return *this;
    }
    int parse(C_Registration& registration) const { return ParseRegistration(bytes.data(), registration); }

    std::array<char, g_nRegistrationBufferSize> bytes;
};

TEST(Registration, ConstructionDefaults)
{
    const C_Registration r;
    EXPECT_TRUE(r.m_strCard.isEmpty());
    EXPECT_EQ(r.m_nCard, 0u);
    for (const unsigned char value :
         {r.m_nDay, r.m_nMonth, r.m_nYear, r.m_nHour, r.m_nMinute, r.m_nSecond, r.m_nTerminal})
        EXPECT_EQ(value, 0);
    // Both codes start at 199. ChecksInTheirOrder relies on m_nCode1 still being 199 to show that
    // a failed parse stored no code.
    EXPECT_EQ(r.m_nCode1, 199);
    EXPECT_EQ(r.m_nCode2, 199);
    EXPECT_FALSE(r.m_bFlag);
}

TEST(Registration, ValidLineFillsEveryField)
{
    ASSERT_EQ(std::strlen(g_validLine), 60u);
    C_Registration r;
    ASSERT_EQ(LineBuffer().parse(r), 0);
    EXPECT_EQ(r.m_nTerminal, 1);
    EXPECT_TRUE(r.m_bFlag);
    EXPECT_EQ(r.m_strCard, QStringLiteral("0000A1F3"));
    // The card is read as hexadecimal: 0xA1F3 is 41459.
    EXPECT_EQ(r.m_nCard, 41459u);
    EXPECT_EQ(r.m_nDay, 15);
    EXPECT_EQ(r.m_nMonth, 3);
    EXPECT_EQ(r.m_nYear, 24);
    EXPECT_EQ(r.m_nHour, 8);
    EXPECT_EQ(r.m_nMinute, 5);
    EXPECT_EQ(r.m_nSecond, 9);
    EXPECT_EQ(r.m_nCode1, 1);
    EXPECT_EQ(r.m_nCode2, 2);
}

TEST(Registration, ChecksInTheirOrder)
{
    struct Case
    {
        const char* name;
        LineBuffer line;
        int result;
        int terminal;
    };
    // Columns of the valid line: version 5; spaces 4, 6, 14, 19, 21 and 26; terminal 20; kind
    // 22-25; card 27-34; separators 35, 38, 41, 44, 47, 50, 53 and 56. The combined cases show
    // which check wins. A bad version beats bad spaces, a missing space beats a bad terminal, and
    // a bad terminal beats a bad separator.
    const Case cases[] = {
        {"no Pexu", LineBuffer().set(0, "pexu"), -1, 0},
        {"wrong version", LineBuffer().set(5, "3"), -2, 0},
        {"wrong version and spaces", LineBuffer().set(5, "3").set(4, "_").set(26, "_"), -2, 0},
        {"space 4", LineBuffer().set(4, "_"), -3, 0},
        {"space 26", LineBuffer().set(26, "_"), -3, 0},
        {"space missing before a bad terminal", LineBuffer().setByte(20, ' ').set(14, "x"), -3, 0},
        {"version 2 terminal 0", LineBuffer().setByte(20, ' '), -4, 0},
        {"version 1 digit 7", LineBuffer().set(5, "1").set(20, "7"), 0, 7},
        {"version 1 letter A", LineBuffer().set(5, "1").set(20, "A"), -4, 0},
        {"version 2 digit 0", LineBuffer().set(20, "0"), 0, 16},
        {"version 2 byte 255", LineBuffer().setByte(20, char(255)), 0, 223},
        {"version 2 byte 31 wraps", LineBuffer().setByte(20, char(31)), 0, 255},
        {"separator 35 after a bad terminal", LineBuffer().setByte(20, ' ').set(35, ";"), -4, 0},
        {"separator 35", LineBuffer().set(35, ";"), -5, 1},
        {"separator 38", LineBuffer().set(38, ","), -5, 1},
        {"separator 50", LineBuffer().set(50, "."), -5, 1},
        {"separator 56", LineBuffer().set(56, " "), -5, 1},
        {"month 13 hour 99", LineBuffer().set(39, "13").set(45, "99"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_Registration r;
        // Version 1 takes a decimal digit as the terminal. Version 2 takes the byte minus 32 as an
        // unsigned char: '0' (48) gives 16, byte 255 gives 223, byte 31 wraps to 255, and a space
        // gives 0, which is refused with -4. A separator failure leaves terminal 1 already stored,
        // and month 13 or hour 99 pass because values are not range-checked.
        EXPECT_EQ(c.line.parse(r), c.result);
        EXPECT_EQ(r.m_nTerminal, c.terminal);
        if (c.result != 0) {
            EXPECT_TRUE(r.m_strCard.isEmpty()); // nothing after the failing check is stored
            EXPECT_EQ(r.m_nCode1, 199);
        }
    }
}

TEST(Registration, KindSetsOrKeepsTheFlag)
{
    struct Case
    {
        const char* kind;
        bool before;
        bool after;
    };
    // Only a kind beginning with upper-case REG changes the flag: REG1 sets it and any other
    // fourth byte clears it. reg1 or EVT1 leave it as it was.
    for (const Case c : {Case{"REG1", false, true}, Case{"REG0", true, false}, Case{"REGx", true, false},
                         Case{"reg1", false, false}, Case{"reg1", true, true}, Case{"EVT1", true, true}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.before);
        C_Registration r;
        r.m_bFlag = c.before;
        ASSERT_EQ(LineBuffer().set(22, c.kind).parse(r), 0);
        EXPECT_EQ(r.m_bFlag, c.after);
    }
}

TEST(Registration, CardAndTwoDigitFields)
{
    struct Case
    {
        const char* card;
        std::uint64_t number;
    };
    // m_strCard keeps the eight bytes as they are, while m_nCard is the hexadecimal number they
    // begin with. Leading spaces are passed over, reading stops at the first non-digit ("  12 XYZ"
    // gives 0x12 = 18), and a 0x prefix is accepted.
    for (const Case c :
         {Case{"0000A1F3", 41459}, Case{"  12 XYZ", 18}, Case{"ZZZZZZZZ", 0}, Case{"ffffffff", 0xffffffffu},
          Case{"0x1F    ", 31}, Case{"0xZ     ", 0}, Case{"-0000001", 0}}) {
        SCOPED_TRACE(c.card);
        C_Registration r;
        ASSERT_EQ(LineBuffer().set(27, c.card).parse(r), 0);
        EXPECT_EQ(r.m_strCard, QString::fromLatin1(c.card));
        EXPECT_EQ(r.m_nCard, c.number);
    }
    C_Registration kept;
    kept.m_nCard = 77;
    ASSERT_EQ(LineBuffer().set(27, "ZZZZZZZZ").parse(kept), 0);
    EXPECT_EQ(kept.m_nCard, 77u); // no digit: the number stays

    struct Field
    {
        const char* text;
        int value;
    };
    // Each byte of a two-digit field counts as its decimal digit and any other byte as 0, so "9x"
    // is 9 * 10 + 0 = 90 and "x9" is 9. The same text goes to the day at 36 and to code2 at 57.
    for (const Field f : {Field{" 5", 5}, Field{"x9", 9}, Field{"9x", 90}, Field{"  ", 0}, Field{"42", 42}}) {
        SCOPED_TRACE(f.text);
        C_Registration r;
        ASSERT_EQ(LineBuffer().set(36, f.text).set(57, f.text).parse(r), 0);
        EXPECT_EQ(r.m_nDay, f.value);
        EXPECT_EQ(r.m_nCode2, f.value);
    }
}

TEST(Registration, ShortAndLongLines)
{
    const std::string line = g_validLine;
    struct Case
    {
        size_t length;
        int result;
    };
    // Each length cuts the valid line and leaves zeros after it. Length 5 leaves the version byte
    // zero (-2), 25 leaves the space at 26 zero (-3), and 27 reaches the card but not the
    // separator at 35 (-5). Length 58 keeps only the first digit of code2.
    for (const Case c :
         {Case{0, -1}, Case{3, -1}, Case{5, -2}, Case{25, -3}, Case{27, -5}, Case{58, 0}, Case{59, 0}, Case{60, 0}}) {
        SCOPED_TRACE(c.length);
        C_Registration r;
        EXPECT_EQ(LineBuffer(line.substr(0, c.length)).parse(r), c.result);
        if (c.length == 58) {
            EXPECT_EQ(r.m_nCode2, 0); // the missing digits read as 0
        }
    }
    // A 61st byte is never part of the line.
    C_Registration r;
    EXPECT_EQ(LineBuffer(line + "X").parse(r), 0);
    EXPECT_EQ(r.m_nCode2, 2);
}

TEST(Registration, ZeroByteInEveryColumn)
{
    const std::set<int> spaces = {4, 6, 14, 19, 21, 26};
    const std::set<int> separators = {35, 38, 41, 44, 47, 50, 53, 56};
    // A zero byte fails exactly where a wrong byte would, at the checked columns. Anywhere else,
    // including the final dot at 59, the parse succeeds.
    for (int column = 0; column < g_nRegistrationLineLength; ++column) {
        SCOPED_TRACE(column);
        C_Registration r;
        const int result = LineBuffer().setByte(column, '\0').parse(r);
        if (column < 4)
            EXPECT_EQ(result, -1);
        else if (column == 5)
            EXPECT_EQ(result, -2);
        else if (spaces.count(column))
            EXPECT_EQ(result, -3);
        else if (separators.count(column))
            EXPECT_EQ(result, -5);
        else
            ASSERT_EQ(result, 0);
        if (result != 0)
            continue;
        // The text ends at the zero byte: kind and card are cut there, the other fields are read on.
        EXPECT_EQ(r.m_bFlag, column > 25);
        // A zero inside REG1 (22-25) cuts the kind, so the flag stays false. A zero at column c
        // inside the card leaves c - 27 characters; for example, column 30 leaves three.
        const int nCard = column < 27 ? 0 : std::min(column, 35) - 27;
        EXPECT_EQ(r.m_strCard, QString::fromLatin1(g_validLine + 27, nCard));
        // A zero terminal byte under version 2 is 0 - 32, which wraps to 224. A zero at 51 makes
        // the seconds 0 * 10 + 9 = 9, and a zero at 52 makes them 0 * 10 + 0 = 0.
        EXPECT_EQ(r.m_nTerminal, column == 20 ? 224 : 1);
        EXPECT_EQ(r.m_nSecond, column == 51 ? 9 : column == 52 ? 0 : 9);
    }
}

TEST(Registration, DigitFunctions)
{
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    for (const char c : {'g', 'G', ' ', '\0', '/', ':', '@', char(200)}) {
        EXPECT_EQ(HexDigitValue(c), 0);
        EXPECT_EQ(DecDigitValue(c), 0);
    }
    EXPECT_EQ(DecDigitValue('7'), 7);
    EXPECT_EQ(DecDigitValue('a'), 0);

    // The field functions take start, count and text, and each non-digit in the field counts as a
    // 0 digit. "xx1g" from column 2 for 2 bytes is 1 * 16 + 0 = 16.
    EXPECT_EQ(HexFieldValue(0, 4, "00fF"), 255u);
    EXPECT_EQ(HexFieldValue(2, 2, "xx1g"), 16u);
    EXPECT_EQ(HexFieldValue(0, 8, "FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexFieldValue(0, 9, "100000001"), 2u); // the ninth digit from the right weighs 1 again
    EXPECT_EQ(HexFieldValue(0, 0, ""), 0u);
    EXPECT_EQ(DecFieldValue(0, 3, "123"), 123u);
    EXPECT_EQ(DecFieldValue(1, 2, "x9x"), 90u);
    EXPECT_EQ(DecFieldValue(0, 10, "4294967295"), 4294967295u);
    EXPECT_EQ(DecFieldValue(0, 11, "10000000000"), 1410065408u); // 10^10 as a 32-bit number
}

TEST(Registration, ReplyChecks)
{
    // Version 1, spaces at 4, 6, 14, 19, 21, 26, 31, "OK" at 32-33.
    const std::string ok = "Pexu 1 0000022 Tvx1 ! rSTR 0000 OK";
    ASSERT_EQ(ok.size(), 34u);
    const auto with = [&](int column, char c) {
        std::string s = ok;
        s[size_t(column)] = c;
        return s;
    };
    struct Case
    {
        std::string reply;
        int okResult;
        int codeResult;
        int code;
    };
    // CheckReplyOK checks Pexu (-1), version 1 (-2), the spaces including 31 (-3) and OK at 32-33
    // (-4). ParseReplyCode makes the first three checks but skips the space at 31, then reads
    // column 32 as one decimal digit: "OK" gives 0 and '7' gives 7. Short replies fail at the
    // first column they lack.
    const Case cases[] = {
        {ok, 0, 0, 0},
        {with(32, '7'), -4, 0, 7},
        {with(5, '2'), -2, -2, 0},
        {with(0, 'p'), -1, -1, 0},
        {with(5, '2').replace(4, 1, "_"), -2, -2, 0},
        {with(14, '_'), -3, -3, 0},
        {with(31, '_'), -3, 0, 0},
        {with(33, 'k'), -4, 0, 0},
        {"", -1, -1, 0},
        {"Pexu", -2, -2, 0},
        {"Pexu 1", -3, -3, 0},
        {"Pexu 1 0000022 Tvx1 ! rSTR 0000 ", -4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(CheckReplyOK(c.reply.c_str()), c.okResult);
        unsigned char code = 99;
        EXPECT_EQ(ParseReplyCode(c.reply.c_str(), code), c.codeResult);
        // On any failure the code keeps the caller's value, here 99.
        EXPECT_EQ(code, c.codeResult == 0 ? c.code : 99);
    }
}

} // namespace
