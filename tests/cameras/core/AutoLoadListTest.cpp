// The auto-load list in the profile: what is read back from good and damaged settings, and what is written.
#include "cameras/core/AutoLoadList.h"

#include "TestEnvironment.h"
#include "platform/profile/Profile.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("AutoLoad");

class AutoLoadListTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::TestEnvironment::instance()->clearSettings(); }
    void TearDown() override { testsupport::TestEnvironment::instance()->clearSettings(); }

    void store(const QString& count, const QList<std::pair<int, QString>>& files)
    {
        if (!count.isNull())
            profile.WriteProfileString(kSection, "Count", count);
        for (const auto& [number, path] : files)
            profile.WriteProfileString(kSection, AutoLoadFileEntry(number), path);
    }

    platform::profile::Profile profile;
};

TEST_F(AutoLoadListTest, ReadsStoredOrderSkippingGapsAndRepeats)
{
    const struct {
        const char* name;
        QString count;
        QList<std::pair<int, QString>> files;
        QStringList expected;
    } cases[] = {
        {"no count", QString(), {{0, "/a.qnw"}}, {}},
        {"count 0", "0", {{0, "/a.qnw"}}, {}},
        {"negative count", "-3", {{0, "/a.qnw"}}, {}},
        {"count not a number", "dva", {{0, "/a.qnw"}}, {}},
        {"stored order, not sorted", "3", {{0, "/z.qnw"}, {1, "/a.qnl"}, {2, "/m.qnw"}}, {"/z.qnw", "/a.qnl", "/m.qnw"}},
        {"missing and empty entries", "5", {{0, "/a.qnw"}, {2, ""}, {3, "/d.qnw"}}, {"/a.qnw", "/d.qnw"}},
        {"entries past the count", "1", {{0, "/a.qnw"}, {1, "/b.qnw"}}, {"/a.qnw"}},
        {"one path twice", "3", {{0, "/b.qnw"}, {1, "/a.qnw"}, {2, "/b.qnw"}}, {"/b.qnw", "/a.qnw"}},
        {"quotes, blanks and non-ASCII letters", "2",
         {{0, "/tmp/\"Kapija\" 1.qnw"}, {1, "/home/operater/Čačak; živo=1.qnl"}},
         {"/tmp/\"Kapija\" 1.qnw", "/home/operater/Čačak; živo=1.qnl"}},
        {"paths that no longer exist", "1", {{0, "/nema/više/ovog.qnw"}}, {"/nema/više/ovog.qnw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestEnvironment::instance()->clearSettings();
        store(c.count, c.files);
        EXPECT_EQ(ReadAutoLoadList(profile), c.expected);
    }
}

TEST_F(AutoLoadListTest, HugeCountIsReadQuickly)
{
    store("2147483647", {{0, "/a.qnw"}, {1, "/b.qnw"}});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ReadAutoLoadList(profile), QStringList({"/a.qnw", "/b.qnw"}));
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(AutoLoadListTest, WritesInAscendingOrderAndLeavesOlderEntries)
{
    store("5", {{0, "/1"}, {1, "/2"}, {2, "/3"}, {3, "/4"}, {4, "/5"}});
    const AutoLoadMap map{{"/z.qnw", 0}, {"/a.qnl", 0}, {"/Z.qnw", 0}};
    WriteAutoLoadList(profile, map);

    EXPECT_EQ(profile.GetProfileInt(kSection, "Count", -1), 3);
    EXPECT_EQ(profile.GetProfileString(kSection, "File 0"), "/Z.qnw");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 1"), "/a.qnl");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 2"), "/z.qnw");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 3"), "/4");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 4"), "/5");
    EXPECT_EQ(ReadAutoLoadList(profile), QStringList({"/Z.qnw", "/a.qnl", "/z.qnw"}));
}

TEST_F(AutoLoadListTest, EmptyMapWritesCountZeroOnly)
{
    WriteAutoLoadList(profile, {});
    EXPECT_EQ(profile.GetProfileInt(kSection, "Count", -1), 0);
    EXPECT_EQ(profile.GetProfileString(kSection, "File 0", "<none>"), "<none>");
}

TEST_F(AutoLoadListTest, SpecialPathsRoundTrip)
{
    const QString quoted = "/tmp/\"Kapija\" \\ 1.qnw";
    const QString serbian = "/home/operater/Čačak; živo=1 # kraj.qnl";
    WriteAutoLoadList(profile, {{quoted, 0}, {serbian, 0}});
    platform::profile::Profile reread;
    EXPECT_EQ(ReadAutoLoadList(reread), QStringList({serbian, quoted}));  // map order
}

} // namespace
