/*
 * Checks the camera record and the helpers around it. It covers the values each constructor sets,
 * that a copy owns its terminal lists, and how a CameraMap orders names by code-page codes through
 * CameraNameCode and CameraNameLess. It also covers how ReadTwoDigitNumber parses, and how
 * CamerasForRegistration turns terminal and event text into the names of the cameras assigned to
 * them. Each test builds its own map and expects the global g_mapCameras to be empty.
 */
#include "cameras/core/Camera.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(CameraTest, Construction)
{
    // The no-argument and true-argument constructors must give the same values. Only false gives
    // type 0, port 80 and m_bAxisDefaults.
    const C_Camera geo;
    const C_Camera notAxis(true);
    const C_Camera axis(false);
    for (const C_Camera* c : {&geo, &notAxis}) {
        EXPECT_EQ(c->m_nType, 1);
        EXPECT_EQ(c->m_nPort, 21);
        EXPECT_EQ(c->m_nCameraID, 1);
        EXPECT_EQ(c->m_strFileName, QStringLiteral("cam0.jpg"));
        EXPECT_TRUE(c->m_mapTerminals.empty());
    }
    EXPECT_EQ(axis.m_nType, 0);
    EXPECT_EQ(axis.m_nPort, 80);
    EXPECT_EQ(axis.m_nCameraID, 1);
    EXPECT_TRUE(axis.m_bAxisDefaults);
    EXPECT_EQ(axis.m_strFileName, QStringLiteral("cam0.jpg"));
}

TEST(CameraTest, CopyOwnsItsAssignment)
{
    C_Camera original;
    original.m_mapTerminals[3] = {1, 7};
    // Appending to the copy's list for terminal 3 and adding terminal 4 must leave the original
    // with its single entry {1, 7}.
    C_Camera copy(original);
    copy.m_mapTerminals[3].append(9);
    copy.m_mapTerminals[4] = {};
    EXPECT_EQ(original.m_mapTerminals.size(), 1u);
    EXPECT_EQ(original.m_mapTerminals.at(3), (QList<int>{1, 7}));
}

TEST(CameraTest, MapOrdersNamesByWindows1250Codes)
{
    CameraMap map;
    // Capitals before small letters; Š (0x8A), Ž (0x8E), š (0x9A) and ž (0x9E) before every
    // letter with a code from 0xC0 (Ć 0xC6, Č 0xC8, Đ 0xD0, ć 0xE6, č 0xE8, đ 0xF0); a character
    // outside the code page after all of them.
    const QStringList names = {
        QStringLiteral("ulaz"),       QStringLiteral("Ulaz"), QStringLiteral("Čvor"),  QStringLiteral("Šupa"),
        QStringLiteral("Žica"),       QStringLiteral("šank"), QStringLiteral("Ćoše"),  QStringLiteral("Đak"),
        QStringLiteral("ćup"),        QStringLiteral("čaša"), QStringLiteral("đon"),   QStringLiteral("žur"),
        QStringLiteral("Zapad"),      QStringLiteral("a"),    QStringLiteral("Ulaz2"), QStringLiteral("Камера"),
        QStringLiteral("Ulaz\u00e9"),
    };
    // Names that differ only in case still become separate entries.
    for (const QString& name : names)
        map.emplace(name, C_Camera());
    QStringList order;
    for (const auto& entry : map)
        order << entry.first;
    // Worked order: "Ulaz" is a prefix of "Ulaz2" and comes first, and 'é' (0xE9 in the code page)
    // sorts after '2' (0x32). "Zapad" precedes "a" since 0x5A < 0x61.
    const QStringList expected = {
        QStringLiteral("Ulaz"),   QStringLiteral("Ulaz2"), QStringLiteral("Ulaz\u00e9"), QStringLiteral("Zapad"),
        QStringLiteral("a"),      QStringLiteral("ulaz"),  QStringLiteral("Šupa"),       QStringLiteral("Žica"),
        QStringLiteral("šank"),   QStringLiteral("žur"),   QStringLiteral("Ćoše"),       QStringLiteral("Čvor"),
        QStringLiteral("Đak"),    QStringLiteral("ćup"),   QStringLiteral("čaša"),       QStringLiteral("đon"),
        QStringLiteral("Камера"),
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(map.size(), size_t(names.size()));
    // Look-up is exact: "ULAZ" matches neither "Ulaz" nor "ulaz".
    EXPECT_EQ(map.count(QStringLiteral("ULAZ")), 0u);
    EXPECT_TRUE(g_mapCameras.empty());
}

TEST(CameraTest, NameCodesAreTheCodePages)
{
    // A character in the code page gets its byte there; one outside gets 0x100 plus its Unicode
    // value. So À gives 0x1C0 and К gives 0x51A, both above every code-page byte.
    const std::vector<std::pair<char16_t, int>> cases = {
        {u'A', 0x41},
        {u'z', 0x7A},
        {u'\u20AC', 0x80},
        {u'\u0160', 0x8A},
        {u'\u017D', 0x8E},
        {u'\u0161', 0x9A},
        {u'\u017E', 0x9E},
        {u'\u0106', 0xC6},
        {u'\u010C', 0xC8},
        {u'\u0110', 0xD0},
        {u'\u0107', 0xE6},
        {u'\u010D', 0xE8},
        {u'\u0111', 0xF0},
        {u'\u02D9', 0xFF},
        {u'\u00A0', 0xA0},
        {u'\u0081', 0x81},
        {u'\u00C0', 0x100 + 0xC0}, // À is not in the code page (0xC0 is Ŕ)
        {u'\u041A', 0x100 + 0x41A},
    };
    for (const auto& [character, code] : cases)
        EXPECT_EQ(CameraNameCode(QChar(character)), code) << int(character);
    // Different names never compare equal, so each is its own camera.
    const CameraNameLess less;
    // Two characters outside the code page keep their Unicode order, so names differing only there
    // are distinct keys.
    EXPECT_TRUE(less(QStringLiteral("Kamera \u041A"), QStringLiteral("Kamera \u041B")));
    EXPECT_FALSE(less(QStringLiteral("Kamera"), QStringLiteral("Kamera")));
}

TEST(CameraTest, TwoDigitNumbers)
{
    // At most two characters make the number, and a sign takes one of them: "123" gives 12, "-34"
    // gives -3 and "003" gives 0. Text after the digits is ignored, while text starting with a
    // letter, or a bare sign, is refused.
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"03", 3},  {"3", 3},    {"12", 12}, {"123", 12}, {"003", 0}, {" 7", 7}, {"+5", 5},
        {"-3", -3}, {"-34", -3}, {"3x", 3},  {"x3", {}},  {"", {}},   {"-", {}}, {"+x", {}},
    };
    for (const auto& [text, expected] : cases) {
        // Preset to 99 so a successful read must overwrite it; after a refused read the value is
        // not checked.
        int value = 99;
        const bool read = ReadTwoDigitNumber(QString::fromLatin1(text), value);
        EXPECT_EQ(read, expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(value, *expected) << text;
        }
    }
}

TEST(CameraTest, LookUpByTerminalAndEvent)
{
    EXPECT_TRUE(CamerasForRegistration(g_mapCameras, QStringLiteral("03"), QStringLiteral("01")).isEmpty());

    CameraMap map;
    C_Camera gate;
    gate.m_mapTerminals[3] = {1, 7};
    gate.m_mapTerminals[5] = {};
    map.emplace(QStringLiteral("ulaz"), gate);
    map.emplace(QStringLiteral("Ulaz"), gate);
    C_Camera other;
    other.m_mapTerminals[3] = {2};
    map.emplace(QStringLiteral("Dvoriste"), other);

    // Both names carry the same assignment and come back in map order, capital first.
    const QStringList both{QStringLiteral("Ulaz"), QStringLiteral("ulaz")};
    struct Case
    {
        const char* terminal;
        const char* event;
        QStringList expected;
    };
    // "3" and "07 Prolaz" read as terminal 3, event 7. "030" and "017" read as 3 and 1 from their
    // first two characters. Terminal 5's list is empty, so no event matches it, and "Terminal 3"
    // or an empty event is not a number.
    const std::vector<Case> cases = {
        {"03", "01", both},       {"3", "07 Prolaz", both}, {"03", "02", {QStringLiteral("Dvoriste")}},
        {"03", "05", {}},         {"04", "01", {}},         {"05", "00", {}},     // terminal listed without events
        {"Terminal 3", "01", {}}, {"03", "", {}},           {"030", "017", both}, // only the first two characters count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CamerasForRegistration(map, QString::fromLatin1(c.terminal), QString::fromLatin1(c.event)),
                  c.expected)
            << c.terminal << " / " << c.event;
    }
}

} // namespace
