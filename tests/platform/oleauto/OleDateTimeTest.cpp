/*
 * Pins COleDateTime to its day-count representation: whole days since 1899-12-30 plus the time of
 * day as a fraction, and each case converts both ways. The remaining tests cover round trips
 * through QDateTime, strftime-style formatting including null and impossible dates, SetTime
 * placing a time on the epoch day, and the 12-byte serialised form with short, long and
 * unknown-status input.
 */
#include "platform/oleauto/OleDateTime.h"

#include <gtest/gtest.h>

using platform::oleauto::COleDateTime;

namespace {

// One table row: a calendar date and time, and the day value it must convert to and back from.
struct KnownDate
{
    const char* name;
    int y, mo, d, h, mi, s;
    double value;
};

TEST(OleDateTime, ValuesAreDaysSinceTheEpochWithTheTimeAsFraction)
{
    // Worked values: noon is half a day, so 0.5; 1900-01-01 lies two days after 1899-12-30, so
    // 2.0; in -1.25 the whole part -1 picks the day before the epoch, and the .25 is still read as
    // 06:00 even though the value is negative.
    const KnownDate cases[] = {
        {"epoch", 1899, 12, 30, 0, 0, 0, 0.0},
        {"noon of the epoch", 1899, 12, 30, 12, 0, 0, 0.5},
        {"1900-01-01", 1900, 1, 1, 0, 0, 0, 2.0},
        {"before the epoch keeps a positive time", 1899, 12, 29, 6, 0, 0, -1.25},
        {"2024-03-05 08:05", 2024, 3, 5, 8, 5, 0, 45356.0 + (8 * 3600 + 5 * 60) / 86400.0},
        {"last second of a day", 2024, 12, 31, 23, 59, 59, 45657.0 + 86399 / 86400.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(dt.Value(), c.value);
        // Building from the value checks the reverse direction; in the 23:59:59 row any error in
        // the fraction would show up as a wrong second or a wrong day.
        const COleDateTime back(c.value);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
    }
}

TEST(OleDateTime, QDateTimeRoundTripIsExactToTheSecond)
{
    const QDateTime times[] = {
        QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)),
        QDateTime(QDate(2000, 2, 29), QTime(0, 0, 1)),
        QDateTime(QDate(1970, 1, 1), QTime(12, 34, 56)),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7)),
    };
    for (const QDateTime& t : times) {
        SCOPED_TRACE(t.toString(Qt::ISODate).toStdString());
        // Every time here has whole seconds, so the round trip must give it back unchanged;
        // 2000-02-29 covers a leap day.
        EXPECT_EQ(COleDateTime(t).toQDateTime(), t);
    }
    // Milliseconds are dropped, never rounded into the next second.
    const QDateTime withMs(QDate(2024, 3, 5), QTime(23, 59, 59, 999));
    EXPECT_EQ(COleDateTime(withMs).toQDateTime(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
}

TEST(OleDateTime, FormatsTheProgramsPatterns)
{
    // Single-digit month, day, hour, minute and second, so every field must come out zero-padded.
    const COleDateTime dt(2024, 3, 7, 8, 5, 9);
    EXPECT_EQ(dt.Format("%Y-%m-%d"), QStringLiteral("2024-03-07"));
    EXPECT_EQ(dt.Format("%H:%M:00"), QStringLiteral("08:05:00"));
    EXPECT_EQ(dt.Format("%Y-%m-%d %H:%M"), QStringLiteral("2024-03-07 08:05"));
    EXPECT_EQ(dt.Format("%Y-%m-%d %H:%M:%S"), QStringLiteral("2024-03-07 08:05:09"));
    EXPECT_EQ(dt.Format("%d.%m.%Y. %H:%M:%S"), QStringLiteral("07.03.2024. 08:05:09"));
    // %% gives a single percent sign, and an unknown directive such as %Q is copied as it stands.
    EXPECT_EQ(dt.Format("100%% %Q"), QStringLiteral("100% %Q"));

    // A null value and an impossible date (February 30) both format to an empty string rather than
    // to guessed digits.
    EXPECT_EQ(COleDateTime::Null().Format("%Y-%m-%d"), QString());
    EXPECT_EQ(COleDateTime(2024, 2, 30, 0, 0, 0).Format("%Y"), QString());
}

TEST(OleDateTime, SetTimeLiesOnTheEpochDayAndRejectsOutOfRange)
{
    COleDateTime t;
    // SetTime sets no date part, so the value lies on day 0, which reads back as 1899-12-30.
    ASSERT_TRUE(t.SetTime(23, 59, 0));
    EXPECT_EQ(t.GetYear(), 1899);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetDay(), 30);
    EXPECT_EQ(t.Format("%H:%M:00"), QStringLiteral("23:59:00"));

    // Hour 24 is out of range, so the call fails and leaves the object marked invalid; 2023 is not
    // a leap year, so February 29 fails too.
    EXPECT_FALSE(t.SetTime(24, 0, 0));
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_FALSE(t.SetDateTime(2023, 2, 29, 0, 0, 0));
}

TEST(OleDateTime, TwelveByteLayoutIsLittleEndianDoubleThenStatus)
{
    // Built from a raw value and a status, so the expected bytes fix the field order and byte
    // order without any calendar conversion involved.
    const QByteArray bytes = COleDateTime(1.5, COleDateTime::null).toBytes();
    EXPECT_EQ(bytes, QByteArray::fromHex("000000000000f83f02000000"));

    const COleDateTime saved(2024, 3, 5, 23, 59, 0);
    const auto back = COleDateTime::fromBytes(saved.toBytes());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, saved);

    // Fewer than 12 bytes, including none at all, give no value, while bytes past the first 12 are
    // ignored.
    EXPECT_FALSE(COleDateTime::fromBytes(saved.toBytes().left(11)).has_value());
    EXPECT_FALSE(COleDateTime::fromBytes(QByteArray()).has_value());
    const auto longer = COleDateTime::fromBytes(saved.toBytes() + QByteArray("\x01\x02", 2));
    ASSERT_TRUE(longer.has_value());
    EXPECT_EQ(*longer, saved);

    // An unknown status number reads as invalid.
    const auto odd = COleDateTime::fromBytes(QByteArray::fromHex("000000000000f03f07000000"));
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->GetStatus(), COleDateTime::invalid);
}

} // namespace
