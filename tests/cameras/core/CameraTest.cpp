#include "cameras/core/Camera.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(CameraTest, Construction)
{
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
    C_Camera copy(original);
    copy.m_mapTerminals[3].append(9);
    copy.m_mapTerminals[4] = {};
    EXPECT_EQ(original.m_mapTerminals.size(), 1u);
    EXPECT_EQ(original.m_mapTerminals.at(3), (QList<int>{1, 7}));
}

TEST(CameraTest, MapOrdersNamesByCodeUnits)
{
    CameraMap map;
    for (const char* name : {"ulaz", "Ulaz", "izlaz", "Z", "a"})
        map.emplace(QString::fromLatin1(name), C_Camera());
    QStringList order;
    for (const auto& entry : map)
        order << entry.first;
    EXPECT_EQ(order, (QStringList{"Ulaz", "Z", "a", "izlaz", "ulaz"}));
    EXPECT_EQ(map.count(QStringLiteral("ULAZ")), 0u);
    EXPECT_TRUE(g_mapCameras.empty());
}

TEST(CameraTest, TwoDigitNumbers)
{
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"03", 3},   {"3", 3},    {"12", 12},  {"123", 12}, {"003", 0}, {" 7", 7},  {"+5", 5},
        {"-3", -3},  {"-34", -3}, {"3x", 3},   {"x3", {}},  {"", {}},   {"-", {}},  {"+x", {}},
    };
    for (const auto& [text, expected] : cases) {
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

    const QStringList both{QStringLiteral("Ulaz"), QStringLiteral("ulaz")};
    struct Case
    {
        const char* terminal;
        const char* event;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"03", "01", both},
        {"3", "07 Prolaz", both},
        {"03", "02", {QStringLiteral("Dvoriste")}},
        {"03", "05", {}},
        {"04", "01", {}},
        {"05", "00", {}},   // terminal listed without events
        {"Terminal 3", "01", {}},
        {"03", "", {}},
        {"030", "017", both}, // only the first two characters count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CamerasForRegistration(map, QString::fromLatin1(c.terminal), QString::fromLatin1(c.event)), c.expected)
            << c.terminal << " / " << c.event;
    }
}

} // namespace
