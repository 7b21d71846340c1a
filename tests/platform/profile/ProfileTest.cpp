/*
 * Covers Profile through its public calls, with a cleared settings store for each test. It checks
 * where the file lives, defaults for absent or wrongly typed values, persistence across Profile
 * objects, and case-insensitive names that prefer an exact match. It also reads a damaged file,
 * which the fixture can write as raw text.
 */
#include "platform/profile/Profile.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::profile::Profile;

namespace {

class ProfileTest : public testing::Test
{
protected:
    // Clearing before every test keeps values from carrying over between tests.
    void SetUp() override { testsupport::TestEnvironment::instance()->clearSettings(); }

    // Replaces the settings file with text, as a hand-edited or damaged file would stand.
    static void writeSettingsFile(const QByteArray& text)
    {
        // A throwaway Profile supplies the path, so the text lands exactly where the Profile under
        // test will read it.
        const QString path = Profile().FileName();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

TEST_F(ProfileTest, LivesInTheUsersConfigFolder)
{
    // The file is the test environment's config home plus a fixed folder and file name, and
    // SettingsFolder is that file's folder.
    const QString expected =
        testsupport::TestEnvironment::instance()->configHome() + QStringLiteral("/Tivalmor/Quorvanel.conf");
    EXPECT_EQ(Profile().FileName(), expected);
    EXPECT_EQ(Profile::SettingsFolder(), QFileInfo(expected).absolutePath());
}

TEST_F(ProfileTest, AbsentValuesGiveTheirDefaults)
{
    const Profile profile;
    EXPECT_EQ(profile.GetProfileInt("Settings", "PhotoStorage", 1), 1);
    EXPECT_EQ(profile.GetProfileString("Settings", "Username", "tivalmor"), "tivalmor");
    EXPECT_EQ(profile.GetProfileString("Settings", "ConnectionString"), QString());
    EXPECT_FALSE(profile.GetProfileBinary("Settings", "QNPlacement").has_value());
}

TEST_F(ProfileTest, ValuesSurviveANewProfileObject)
{
    // The explicit length 17 keeps the leading NUL, which would otherwise end the literal. The
    // bytes also include 0xff, a newline, '=', @ByteArray( text and a semicolon.
    const QByteArray binary("\x00\x01\xff\n=@ByteArray(x)\r;", 17);
    // The string mixes quotes, commas, '=', braces, non-ASCII letters, %, a backslash and a
    // trailing blank.
    const QString text = QStringLiteral("Provider=PostgreSQL;Server=\"a, b\";Password={x=y}; Ćevapčići % \\ end ");
    {
        Profile profile;
        ASSERT_TRUE(profile.WriteProfileInt("Settings", "Language", -7));
        ASSERT_TRUE(profile.WriteProfileString("Settings", "ConnectionString", text));
        ASSERT_TRUE(profile.WriteProfileBinary("Settings", "DateFrom", binary));
        ASSERT_TRUE(profile.WriteProfileString("AutoLoad", "File 1", "/tmp/a.qnw"));
    }
    const Profile profile;
    EXPECT_EQ(profile.GetProfileInt("Settings", "Language", 0), -7);
    EXPECT_EQ(profile.GetProfileString("Settings", "ConnectionString"), text);
    EXPECT_EQ(profile.GetProfileBinary("Settings", "DateFrom"), binary);
    EXPECT_EQ(profile.GetProfileString("AutoLoad", "File 1"), "/tmp/a.qnw");
    // The same entry name in another section is not found, so sections stay apart.
    EXPECT_EQ(profile.GetProfileString("Settings", "File 1", "none"), "none");
}

TEST_F(ProfileTest, ValuesOfTheWrongTypeReadAsDefaultsAndSpareTheOthers)
{
    Profile profile;
    // Each entry is written with a type that does not match how it is read below.
    profile.WriteProfileString("Settings", "PhotoStorage", "abc");
    profile.WriteProfileBinary("Settings", "Language", QByteArray("\x01\x00\x00\x00", 4));
    profile.WriteProfileString("Settings", "QNPlacement", "not bytes");
    profile.WriteProfileBinary("Settings", "Username", QByteArray("bytes"));
    profile.WriteProfileString("Settings", "ConnectionString", "kept");

    // "abc" is no integer and binary bytes are not a text integer, so both give the default; in
    // the same way text does not read as binary, nor binary as text.
    EXPECT_EQ(profile.GetProfileInt("Settings", "PhotoStorage", 1), 1);
    EXPECT_EQ(profile.GetProfileInt("Settings", "Language", 0), 0);
    EXPECT_FALSE(profile.GetProfileBinary("Settings", "QNPlacement").has_value());
    EXPECT_EQ(profile.GetProfileString("Settings", "Username", "tivalmor"), "tivalmor");
    // The unrelated entry still reads, so wrong values do not spoil the rest of the section.
    EXPECT_EQ(profile.GetProfileString("Settings", "ConnectionString"), "kept");
}

TEST_F(ProfileTest, EntryNamesIgnoreCaseWithAnExactMatchFirst)
{
    Profile profile;
    const QByteArray placement(44, '\x2c');
    ASSERT_TRUE(profile.WriteProfileBinary("Settings", "QNPlacement", placement));
    // The names differ from the stored ones only in case, section name included, and still find
    // the value.
    EXPECT_EQ(profile.GetProfileBinary("Settings", "QNPLacement"), placement);
    EXPECT_EQ(profile.GetProfileBinary("settings", "qnplacement"), placement);

    // A write under another case replaces the value instead of adding a second one.
    ASSERT_TRUE(profile.WriteProfileBinary("Settings", "QNPLacement", QByteArray(44, '\x01')));
    EXPECT_EQ(profile.GetProfileBinary("Settings", "QNPlacement"), QByteArray(44, '\x01'));
    // A new Profile reads the file again; finding the new bytes under the exact name shows that
    // the write replaced the entry rather than adding a second one.
    const Profile reread;
    EXPECT_EQ(reread.GetProfileBinary("Settings", "QNPlacement"), QByteArray(44, '\x01'));

    writeSettingsFile("[Settings]\nname=lower\nName=upper\n");
    const Profile both;
    EXPECT_EQ(both.GetProfileString("Settings", "Name"), "upper");
    EXPECT_EQ(both.GetProfileString("Settings", "name"), "lower");
    // With two entries that differ only in case and no exact match, either one may be returned;
    // the test does not fix which.
    EXPECT_TRUE(QStringList({"lower", "upper"}).contains(both.GetProfileString("Settings", "NAME")));
}

TEST_F(ProfileTest, DamagedFileDoesNotCrashOrHideGoodValues)
{
    writeSettingsFile("[Settings]\n"
                      "garbage line without equals\n"
                      "PhotoStorage= 0 \n"
                      "Language=12abc\n"
                      "DateFrom=@ByteArray(\n"
                      "SQL=select a, b from t\n"
                      "=orphan\n"
                      "[broken\n"
                      "ConnectionString=Provider=SQLite\n");
    const Profile profile;
    // Blanks around the number are allowed, so " 0 " reads as 0, but "12abc" has trailing letters
    // and gives the default 5.
    EXPECT_EQ(profile.GetProfileInt("Settings", "PhotoStorage", 1), 0);
    EXPECT_EQ(profile.GetProfileInt("Settings", "Language", 5), 5);
    // Good entries after the line without '=' and after the unterminated @ByteArray( still read.
    // The DateFrom read below only has to return without crashing; its result is not checked.
    EXPECT_EQ(profile.GetProfileString("Settings", "SQL"), "select a, b from t");
    (void)profile.GetProfileBinary("Settings", "DateFrom");
}

} // namespace
