// The auto-load list in the profile: what is read back from good and damaged settings, and what is written.
#include "cameras/core/AutoLoadList.h"

#include "TestEnvironment.h"
#include "platform/profile/Profile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("AutoLoad");

class AutoLoadListTest : public ::testing::Test
{
protected:
    // Clearing both before and after each test means every test starts with an empty profile and
    // leaves none of its entries behind for the next one.
    void SetUp() override { testsupport::TestEnvironment::instance()->clearSettings(); }
    void TearDown() override { testsupport::TestEnvironment::instance()->clearSettings(); }

    // Writes the Count entry only when count is not null, so QString() gives a section with file
    // entries but no Count at all. Each pair becomes an entry named by AutoLoadFileEntry, whose
    // name for 0 the other tests read as "File 0".
    void store(const QString& count, const QList<std::pair<int, QString>>& files)
    {
        if (!count.isNull())
            profile.WriteProfileString(kSection, "Count", count);
        for (const auto& [number, path] : files)
            profile.WriteProfileString(kSection, AutoLoadFileEntry(number), path);
    }

    // The settings file as a hand-edited one stands.
    void writeFile(const QByteArray& text)
    {
        // The profile's directory may not exist yet in a cleared environment, and Truncate drops
        // anything an earlier write left.
        QDir().mkpath(QFileInfo(profile.FileName()).absolutePath());
        QFile file(profile.FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    platform::profile::Profile profile;
};

TEST_F(AutoLoadListTest, ReadsStoredOrderSkippingGapsAndRepeats)
{
    // The cases show how a read behaves. No Count, zero, negative or non-numeric counts give
    // nothing. Only entries numbered below Count are read, in number order, never sorted by path.
    // Missing and empty entries are skipped, and a repeated path keeps only its first place. Paths
    // come back as stored, whether they exist or not.
    const struct
    {
        const char* name;
        QString count;
        QList<std::pair<int, QString>> files;
        QStringList expected;
    } cases[] = {
        {"no count", QString(), {{0, "/a.qnw"}}, {}},
        {"count 0", "0", {{0, "/a.qnw"}}, {}},
        {"negative count", "-3", {{0, "/a.qnw"}}, {}},
        {"count not a number", "dva", {{0, "/a.qnw"}}, {}},
        {"stored order, not sorted",
         "3",
         {{0, "/z.qnw"}, {1, "/a.qnl"}, {2, "/m.qnw"}},
         {"/z.qnw", "/a.qnl", "/m.qnw"}},
        {"missing and empty entries", "5", {{0, "/a.qnw"}, {2, ""}, {3, "/d.qnw"}}, {"/a.qnw", "/d.qnw"}},
        {"entries past the count", "1", {{0, "/a.qnw"}, {1, "/b.qnw"}}, {"/a.qnw"}},
        {"one path twice", "3", {{0, "/b.qnw"}, {1, "/a.qnw"}, {2, "/b.qnw"}}, {"/b.qnw", "/a.qnw"}},
        {"quotes, blanks and non-ASCII letters",
         "2",
         {{0, "/tmp/\"Kapija\" 1.qnw"}, {1, "/home/operater/Čačak; živo=1.qnl"}},
         {"/tmp/\"Kapija\" 1.qnw", "/home/operater/Čačak; živo=1.qnl"}},
        {"paths that no longer exist", "1", {{0, "/nema/više/ovog.qnw"}}, {"/nema/više/ovog.qnw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case as well, because the fixture clears only once per test while all cases
        // share one profile.
        testsupport::TestEnvironment::instance()->clearSettings();
        store(c.count, c.files);
        EXPECT_EQ(ReadAutoLoadList(profile), c.expected);
    }
}

TEST_F(AutoLoadListTest, HugeCountIsBoundByTheEntriesPresent)
{
    // Far apart, the last beyond any fixed bound: each is found, and the read does not walk the count.
    store("2147483647", {{2000000, "/c.qnw"}, {0, "/a.qnw"}, {7, "/b.qnw"}});
    QElapsedTimer timer;
    timer.start();
    // Count is the largest int, yet entry 2000000 must be found and the read must end well inside
    // 10 s. So the read is bounded by the entries in the section, not by the count, and still
    // returns them in number order: 0, 7, 2000000.
    EXPECT_EQ(ReadAutoLoadList(profile), QStringList({"/a.qnw", "/b.qnw", "/c.qnw"}));
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(AutoLoadListTest, EntryNamesAreFoundAsTheProfileFindsThemAndOthersAreNoEntries)
{
    // Written by hand: the names ignore case as every profile entry does; "File 01" is not "File 1".
    writeFile("[AutoLoad]\nCount=6\nfile 0=/a.qnw\nFILE 1=/b.qnw\nFile 01=/x.qnw\nFile -2=/y.qnw\n"
              "File 2 =/c.qnw\nFile3=/z.qnw\nFile 5=/e.qnw\n");
    // Count=6, but only "file 0", "FILE 1", "File 2 " and "File 5" are entries: the blank after 2
    // is ignored. "File 01", "File -2" and "File3" match no number.
    EXPECT_EQ(ReadAutoLoadList(profile), QStringList({"/a.qnw", "/b.qnw", "/c.qnw", "/e.qnw"}));
}

TEST_F(AutoLoadListTest, LongListsAreReadAndWrittenBackWhole)
{
    const int n = 3000;
    QByteArray text = "[AutoLoad]\nCount=" + QByteArray::number(n) + "\n";
    QStringList stored;
    for (int i = 0; i < n; ++i) {
        // Stored out of order: the write puts them in ascending order.
        stored << QStringLiteral("/kapije/%1/kapija.qnw").arg(n - i, 5, 10, QLatin1Char('0'));
        text += "File " + QByteArray::number(i) + "=" + stored.last().toUtf8() + "\n";
    }
    writeFile(text);
    const QStringList read = ReadAutoLoadList(profile);
    ASSERT_EQ(read, stored);

    AutoLoadMap map;
    for (const QString& path : read)
        map.insert(path, 0);
    map.insert(QStringLiteral("/kapije/nova.qnw"), 0);
    WriteAutoLoadList(profile, map);
    // A fresh Profile reads the file itself. Its Count of 3001 and matching keys show the whole
    // list, plus the new path, was written.
    platform::profile::Profile reread;
    EXPECT_EQ(reread.GetProfileInt(kSection, "Count", -1), n + 1);
    EXPECT_EQ(ReadAutoLoadList(reread), map.keys());
}

TEST_F(AutoLoadListTest, WritesInAscendingOrderAndLeavesOlderEntries)
{
    store("5", {{0, "/1"}, {1, "/2"}, {2, "/3"}, {3, "/4"}, {4, "/5"}});
    // Keys sort by code: "/Z.qnw" ('Z' 0x5A) before "/a.qnl" ('a' 0x61) before "/z.qnw", and they
    // are written in that order.
    const AutoLoadMap map{{"/z.qnw", 0}, {"/a.qnl", 0}, {"/Z.qnw", 0}};
    WriteAutoLoadList(profile, map);

    EXPECT_EQ(profile.GetProfileInt(kSection, "Count", -1), 3);
    EXPECT_EQ(profile.GetProfileString(kSection, "File 0"), "/Z.qnw");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 1"), "/a.qnl");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 2"), "/z.qnw");
    // File 3 and File 4 from the earlier five stay in the profile, but Count 3 keeps a read from
    // reaching them.
    EXPECT_EQ(profile.GetProfileString(kSection, "File 3"), "/4");
    EXPECT_EQ(profile.GetProfileString(kSection, "File 4"), "/5");
    EXPECT_EQ(ReadAutoLoadList(profile), QStringList({"/Z.qnw", "/a.qnl", "/z.qnw"}));
}

TEST_F(AutoLoadListTest, EmptyMapWritesCountZeroOnly)
{
    // An empty map still writes Count, as 0, and no File entries.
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
    // Quotes, a backslash, ';', '=' and '#' survive a write and a fresh read. "/home…" precedes
    // "/tmp…" because 'h' sorts before 't'.
    EXPECT_EQ(ReadAutoLoadList(reread), QStringList({serbian, quoted})); // map order
}

} // namespace
