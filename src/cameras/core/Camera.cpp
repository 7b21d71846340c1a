/*
 * Gives each character an ordering code, with codes 0x80 to 0xFF looked up in the local table, and
 * orders camera names by those codes for the global camera map. It also reads a terminal and an
 * event number from short texts and picks the cameras whose terminal map lists that event.
 * CamerasForRegistration uses ReadTwoDigitNumber for both texts, then walks the map in
 * CameraNameLess order, so the names it returns are already sorted.
 */
#include "cameras/core/Camera.h"

#include <algorithm>

// The one global map, defined here. Its ordering comes from CameraNameLess.
CameraMap g_mapCameras;

namespace {

// The characters of the codes 0x80 to 0xFF; the five codes the page leaves free stand for themselves.
constexpr char16_t Upper1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

} // namespace

int CameraNameCode(QChar character)
{
    // The code works on single UTF-16 units. A character outside the BMP is compared unit by unit,
    // by its surrogates.
    const char16_t unit = character.unicode();
    if (unit < 0x80)
        return unit;
    // A linear search of the 128 entries. A match at index i gives the code 0x80 + i.
    for (int i = 0; i < 128; ++i) {
        if (Upper1250[i] == unit)
            return 0x80 + i;
    }
    // A unit that matches no entry ranks after every 8-bit code. For example, 0x0416 gives 0x100 +
    // 0x0416 = 0x516, so two different units never share a code.
    return 0x100 + unit;
}

bool CameraNameLess::operator()(const QString& a, const QString& b) const
{
    // Only the first differing character decides. When one name is a prefix of the other, the
    // shorter comes first: "Ulaz" sorts before "Ulaz2", and equal names are not less.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return CameraNameCode(a[i]) < CameraNameCode(b[i]);
    }
    return a.size() < b.size();
}

C_Camera::C_Camera() = default;

C_Camera::C_Camera(bool bNotAxis)
{
    // With false the camera gets the Axis values: type 0, port 80 and the defaults flag. With true
    // it keeps the member defaults: type 1 and port 21.
    if (!bNotAxis) {
        m_nType = 0;
        m_nPort = 80;
        m_bAxisDefaults = true;
    }
}

bool ReadTwoDigitNumber(const QString& text, int& value)
{
    // As sscanf "%02d": white space skipped, then a sign and digits within two characters.
    qsizetype i = 0;
    // Leading white space does not count toward the two characters, but a sign does. So "-5" gives
    // -5, "-12" gives -1, " 7x" gives 7 and "123" gives 12.
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    const qsizetype end = std::min(text.size(), i + 2);
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int number = 0;
    int digits = 0;
    for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits)
        number = number * 10 + (text[i].unicode() - u'0');
    // A sign alone, or text with no digit, leaves value unchanged.
    if (digits == 0)
        return false;
    value = negative ? -number : number;
    return true;
}

QStringList CamerasForRegistration(const CameraMap& map, const QString& terminal, const QString& event)
{
    QStringList names;
    int terminalNumber = 0;
    int eventNumber = 0;
    // A text that is not a number gives an empty list, not a match on 0.
    if (!ReadTwoDigitNumber(terminal, terminalNumber) || !ReadTwoDigitNumber(event, eventNumber))
        return names;
    for (const auto& [name, camera] : map) {
        const auto found = camera.m_mapTerminals.find(terminalNumber);
        // The camera needs both the terminal key and the event in that terminal's list.
        if (found != camera.m_mapTerminals.end() && found->second.contains(eventNumber))
            names.append(name);
    }
    return names;
}
