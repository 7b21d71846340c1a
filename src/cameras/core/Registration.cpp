/*
 * Turns the communication server's fixed-column text into values. ParseRegistration checks a
 * 60-byte registration line in order: the "Pexu" head, the version, the spaces, the terminal and
 * then the punctuation. It then reads the card and the date, time and code fields. CheckReplyOK
 * and ParseReplyCode share CheckReplyHead, reading replies through ReplyText so that a short reply
 * is never read past its terminating zero. The digit helpers map any non-digit to 0, so a
 * malformed field yields a number, not an error.
 */
#include "cameras/core/Registration.h"

#include <cstring>

C_Registration::~C_Registration() = default;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Spaces in a field count as zero digits, so " 7" reads as 7.
    return 0;
}

int DecDigitValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::uint32_t HexFieldValue(int nPosition, int nLength, const char* line)
{
    std::uint32_t value = 0;
    for (int i = 0; i < nLength; ++i) {
        const int fromRight = nLength - 1 - i;
        // The weight is 16 to the power of the digit's place from the right, taken modulo 8
        // places. "1F" gives 1<<4 + 15 = 31, while a ninth digit from the right is weighted 1
        // again.
        value += std::uint32_t(HexDigitValue(line[nPosition + i])) << (4 * (fromRight % 8));
    }
    return value;
}

std::uint32_t DecFieldValue(int nPosition, int nLength, const char* line)
{
    std::uint32_t value = 0;
    std::uint32_t weight = 1;
    for (int i = nLength - 1; i >= 0; --i) {
        // The weight grows by 10 per place and wraps as a 32-bit number, so only up to nine digits
        // fit exactly.
        value += std::uint32_t(DecDigitValue(line[nPosition + i])) * weight;
        weight *= 10;
    }
    return value;
}

namespace {

bool IsSpaceChar(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The card text read as hexadecimal as "%x" would, without a sign: leading white space, an optional "0x",
// digits up to the first other character. False when there is no digit.
bool ReadHex(const char* text, int nLength, std::uint64_t& value)
{
    int i = 0;
    while (i < nLength && IsSpaceChar(text[i]))
        ++i;
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    // The "0x" prefix is skipped only when a hex digit follows. "0xG" reads just the leading "0",
    // giving 0, and "0x" alone also gives 0.
    if (i + 2 < nLength && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && isHex(text[i + 2]))
        i += 2;
    if (i >= nLength || !isHex(text[i]))
        return false;
    std::uint64_t number = 0;
    // The card field is at most 8 characters (35 - 27), so the 64-bit value cannot overflow here.
    for (; i < nLength && isHex(text[i]); ++i)
        number = number * 16 + std::uint64_t(HexDigitValue(text[i]));
    value = number;
    return true;
}

// The columns that must hold a space in every registration line and reply.
constexpr int g_spaceColumns[] = {4, 6, 14, 19, 21, 26};

// A reply's column, reading zero bytes past its end.
struct ReplyText
{
    // Columns up to 33 are examined, so measuring up to 34 bytes is enough to know which columns
    // exist.
    explicit ReplyText(const char* line) : m_line(line), m_nLength(int(::strnlen(line, 34))) {}
    char operator[](int column) const { return column < m_nLength ? m_line[column] : '\0'; }

    const char* m_line;
    int m_nLength;
};

int CheckReplyHead(const ReplyText& reply, bool bColumn31)
{
    if (reply[0] != 'P' || reply[1] != 'e' || reply[2] != 'x' || reply[3] != 'u')
        return -1;
    // Replies accept only version 1, unlike registration lines.
    if (reply[5] != '1')
        return -2;
    for (const int column : g_spaceColumns) {
        if (reply[column] != ' ')
            return -3;
    }
    if (bColumn31 && reply[31] != ' ')
        return -3;
    return 0;
}

} // namespace

int ParseRegistration(const char* line, C_Registration& registration)
{
    // The caller's buffer must hold at least 60 bytes. Columns are read directly, with no length
    // checks.
    if (std::memcmp(line, "Pexu", 4) != 0)
        return -1;
    const char version = line[5];
    if (version != '1' && version != '2')
        return -2;
    for (const int column : g_spaceColumns) {
        if (line[column] != ' ')
            return -3;
    }

    // Version 1 holds the terminal as one decimal digit. Version 2 holds it as one byte offset by
    // 32, the same as a request message: '!' gives 1.
    registration.m_nTerminal = version == '1' ? static_cast<unsigned char>(DecFieldValue(20, 1, line))
                                              : static_cast<unsigned char>(static_cast<unsigned char>(line[20]) - 32);
    // A terminal of 0 is rejected. This covers a '0' or a non-digit in version 1 and a space in
    // version 2. The terminal value stays stored.
    if (registration.m_nTerminal == 0)
        return -4;

    // Checks the layout ",dd.mm.yy,hh:mm:ss,c1,c2" from column 35. The field digits themselves are
    // not checked.
    if (line[35] != ',' || line[44] != ',' || line[53] != ',' || line[56] != ',' || line[38] != '.' || line[41] != '.'
        || line[47] != ':' || line[50] != ':')
        return -5;

    // Kind and card come from the line as a zero-terminated text: a zero byte before them cuts them short.
    const int nText = int(::strnlen(line, 35));
    // m_bFlag is set only for a "REG" kind; other kinds leave the earlier value in place.
    if (nText >= 25 && line[22] == 'R' && line[23] == 'E' && line[24] == 'G')
        registration.m_bFlag = nText > 25 && line[25] == '1';

    // A full line gives 35 - 27 = 8 card characters. A zero byte at column 30 cuts the card to 3.
    const int nCard = nText > 27 ? nText - 27 : 0;
    QString& card = registration.m_strCard;
    card.resize(nCard);
    QChar* data = card.data();
    for (int i = 0; i < nCard; ++i)
        data[i] = QChar(static_cast<unsigned char>(line[27 + i]));
    // If the card has no hex digit, m_nCard keeps its earlier value, though m_strCard is replaced.
    ReadHex(line + 27, nCard, registration.m_nCard);

    registration.m_nDay = static_cast<unsigned char>(DecFieldValue(36, 2, line));
    registration.m_nMonth = static_cast<unsigned char>(DecFieldValue(39, 2, line));
    // Only the two-digit year is kept; the century is not stored.
    registration.m_nYear = static_cast<unsigned char>(DecFieldValue(42, 2, line));
    registration.m_nHour = static_cast<unsigned char>(DecFieldValue(45, 2, line));
    registration.m_nMinute = static_cast<unsigned char>(DecFieldValue(48, 2, line));
    registration.m_nSecond = static_cast<unsigned char>(DecFieldValue(51, 2, line));
    // The codes come from columns 54-55 and 57-58, and overwrite the member default of 199.
    registration.m_nCode1 = static_cast<unsigned char>(DecFieldValue(54, 2, line));
    registration.m_nCode2 = static_cast<unsigned char>(DecFieldValue(57, 2, line));
    return 0;
}

int CheckReplyOK(const char* line)
{
    const ReplyText reply(line);
    if (const int result = CheckReplyHead(reply, true); result != 0)
        return result;
    // "OK" must directly follow the space that is required at column 31.
    if (reply[32] != 'O' || reply[33] != 'K')
        return -4;
    return 0;
}

int ParseReplyCode(const char* line, unsigned char& code)
{
    const ReplyText reply(line);
    if (const int result = CheckReplyHead(reply, false); result != 0)
        return result;
    // A non-digit at column 32, including the end of the text, gives code 0.
    code = static_cast<unsigned char>(DecDigitValue(reply[32]));
    return 0;
}
