// The registration line of the communication server, its parser, the two reply checks and the digit
// functions they read fields with.
#pragma once

#include <QString>

#include <cstdint>

// One registration as parsed from a line.
class C_Registration
{
public:
    C_Registration() = default;
    C_Registration(const C_Registration&) = default;
    C_Registration& operator=(const C_Registration&) = default;
    virtual ~C_Registration();

    QString m_strCard;         // columns 27-34 as text, unchanged
    std::uint64_t m_nCard = 0; // m_strCard read as hexadecimal
    unsigned char m_nDay = 0;
    unsigned char m_nMonth = 0;
    unsigned char m_nYear = 0; // within the century
    unsigned char m_nHour = 0;
    unsigned char m_nMinute = 0;
    unsigned char m_nSecond = 0;
    unsigned char m_nCode1 = 199;
    unsigned char m_nCode2 = 199;
    unsigned char m_nTerminal = 0;
    bool m_bFlag = false; // column 25 of a "REG" line
};

// The length of a registration line, and the buffer it is read into (one byte more for the terminating zero).
constexpr int g_nRegistrationLineLength = 60;
constexpr int g_nRegistrationBufferSize = 61;

// line: a zero-terminated text in a buffer of at least 60 bytes. Fills registration; 0 for a line that
// passed every check, -1 to -5 for the first check that failed (what was stored before it stays).
int ParseRegistration(const char* line, C_Registration& registration);

// Server replies, as zero-terminated texts; columns past the end read as zero bytes.
// 0 for a version-1 reply with "OK" at columns 32-33; -1 no "Pexu", -2 not version 1, -3 a space missing,
// -4 no "OK".
int CheckReplyOK(const char* line);
// -1, -2, -3 as CheckReplyOK (without column 31); otherwise the digit of column 32 into code, and 0.
int ParseReplyCode(const char* line, unsigned char& code);

// "0"-"9", "A"-"F", "a"-"f"; any other character is 0.
int HexDigitValue(char c);
// "0"-"9"; any other character is 0.
int DecDigitValue(char c);
// The field of nLength characters from nPosition, rightmost digit of weight 1; a hexadecimal field's weights
// start again at 1 from the ninth digit from the right on, a decimal field's wrap as 32-bit numbers.
std::uint32_t HexFieldValue(int nPosition, int nLength, const char* line);
std::uint32_t DecFieldValue(int nPosition, int nLength, const char* line);
