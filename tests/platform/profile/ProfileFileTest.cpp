// The settings file as the user and QSettings leave it: hand edits kept, QSettings' values read alike,
// and nothing but a regular file opened.
#include "platform/profile/Profile.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using platform::profile::Profile;

namespace {

// Fixture that clears the settings store for each test and records the path of the file Profile
// uses, with its folder already created.
class ProfileFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // clearSettings runs before FileName is asked for, so each test starts without a file left
        // over from the one before.
        testsupport::TestEnvironment::instance()->clearSettings();
        m_path = Profile().FileName();
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    }

    void TearDown() override
    {
        // Permissions are restored first because a test may leave the file read-only. unlink
        // removes a regular file, a FIFO or a device node alike, but not a folder.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        ::unlink(QFile::encodeName(path()).constData());
    }

    // Taken before anything stands at the path.
    const QString& path() const { return m_path; }

    // Replaces the whole file with raw bytes. A failed ASSERT here returns from this helper only,
    // not from the calling test.
    void writeFile(const QByteArray& text)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray readFile() const
    {
        QFile file(path());
        // Returns a marker instead of an empty array when the file cannot be opened, so a missing
        // file never matches an expected empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private:
    QString m_path;
};

TEST_F(ProfileFileTest, HandEditedFileKeepsEveryUntouchedByteAndReadsAsWritten)
{
    // The text mixes comments, blank lines, blanks around '=', quotes, commas, semicolons, a
    // trailing backslash and a section Profile has no use for, and a rewrite must keep all of it
    // byte for byte.
    const QByteArray handEdited = "; Quorvanel settings, edited by hand\n"
                                  "# the demo database\n"
                                  "\n"
                                  "[Settings]\n"
                                  "ConnectionString=Provider=PostgreSQL;Server=db.local;Database=holmbrak\n"
                                  "PhotoFolder=/srv/photos, archive/\n"
                                  "SQL = select a,b, c from t where x = 'y;z' \n"
                                  "PhotoStorage=1\n"
                                  "Table=\"quoted\" name\n"
                                  "Path=C:\\Photos\\\n"
                                  "\n"
                                  "[Unknown Tool]\n"
                                  "; its own comment\n"
                                  "Mode=a, b\n";
    writeFile(handEdited);
    {
        // Reads return the text after '=' with surrounding blanks trimmed, as the SQL line shows,
        // but keep commas, quotes and backslashes exactly as written, with no list splitting or
        // unquoting.
        const Profile profile;
        EXPECT_EQ(profile.GetProfileString("Settings", "ConnectionString"),
                  "Provider=PostgreSQL;Server=db.local;Database=holmbrak");
        EXPECT_EQ(profile.GetProfileString("Settings", "PhotoFolder"), "/srv/photos, archive/");
        EXPECT_EQ(profile.GetProfileString("Settings", "SQL"), "select a,b, c from t where x = 'y;z'");
        EXPECT_EQ(profile.GetProfileString("Settings", "Table"), "\"quoted\" name");
        EXPECT_EQ(profile.GetProfileString("Settings", "Path"), "C:\\Photos\\");
        EXPECT_EQ(profile.GetProfileString("Unknown Tool", "Mode"), "a, b");
    }

    Profile profile;
    // A changed value is edited in place on its own line, and every other byte of the file stays
    // as it was.
    EXPECT_TRUE(profile.WriteProfileInt("Settings", "PhotoStorage", 0));
    EXPECT_TRUE(profile.WriteProfileString("Settings", "Username", "op, night"));
    EXPECT_TRUE(profile.WriteProfileString("AutoLoad", "File 1", "/tmp/a.qnw"));
    QByteArray expected = handEdited;
    expected.replace("PhotoStorage=1\n", "PhotoStorage=0\n");
    // Username is quoted because of the comma, and it goes after the section's last entry, ahead
    // of the blank line that separates it from [Unknown Tool].
    expected.replace("Path=C:\\Photos\\\n", "Path=C:\\Photos\\\nUsername=\"op, night\"\n");
    // A new section is appended after a blank line, and the space in the key name is written as
    // %20.
    expected += "\n[AutoLoad]\nFile%201=/tmp/a.qnw\n";
    EXPECT_EQ(readFile(), expected);

    // Writing a value the file already holds leaves the line as the user wrote it.
    EXPECT_TRUE(profile.WriteProfileString("Settings", "ConnectionString",
                                           "Provider=PostgreSQL;Server=db.local;Database=holmbrak"));
    EXPECT_EQ(readFile(), expected);
    // A read after the writes still returns the hand-written value with its comma intact.
    EXPECT_EQ(profile.GetProfileString("Settings", "PhotoFolder"), "/srv/photos, archive/");
}

TEST_F(ProfileFileTest, WindowsLineEndsAndAByteOrderMarkStay)
{
    // The file starts with a UTF-8 byte order mark, uses CRLF line ends and has no final line end.
    writeFile("\xEF\xBB\xBF[Settings]\r\nLanguage=1\r\nUsername=op\r\n\r\n[AutoLoad]\r\nFile 1=/a.qnw");
    Profile profile;
    EXPECT_EQ(profile.GetProfileInt("Settings", "Language", 0), 1);
    EXPECT_EQ(profile.GetProfileString("AutoLoad", "File 1"), "/a.qnw");
    EXPECT_TRUE(profile.WriteProfileInt("Settings", "Language", 0));
    EXPECT_TRUE(profile.WriteProfileInt("Settings", "NoPhoto", 1));
    EXPECT_TRUE(profile.WriteProfileString("AutoLoad", "File 2", "/b.qnw"));
    // The mark stays, added lines take CRLF like the rest, and the unterminated last line gets its
    // CRLF before File%202 is appended.
    EXPECT_EQ(readFile(), QByteArray("\xEF\xBB\xBF[Settings]\r\nLanguage=0\r\nUsername=op\r\nNoPhoto=1\r\n\r\n"
                                     "[AutoLoad]\r\nFile 1=/a.qnw\r\nFile%202=/b.qnw\r\n"));
}

// One value for the round trip with QSettings; its QVariant type decides which Profile accessor
// writes and reads it.
struct Sample
{
    const char* name;
    QVariant value; // QString, QByteArray or int
};

std::vector<Sample> samples()
{
    // All 256 byte values, so the binary encoding must lose or alter none of them.
    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    // The strings cover quotes and backslash sequences, non-ASCII text, '=' and ';' and commas,
    // leading and trailing blanks, control characters, an embedded NUL, text that looks like
    // QSettings' @ByteArray( form, and the empty string. One name contains a space.
    return {
        {"QuotesAndBackslashes", QStringLiteral("say \"hi\" \\\\server\\share\\ \\x41 end\\")},
        {"NonAscii", QStringLiteral("Morate izabrati folder za smeštanje fotografija. 😀")},
        {"Connection", QStringLiteral("Provider=PostgreSQL;Server=\"a, b\";Password={x=y}")},
        {"Blanks", QStringLiteral("  two blanks before and after  ")},
        {"Controls", QStringLiteral("tab\there\nnew line\x01"
                                    "1\x1f"
                                    "f")},
        {"NulInside", QString(QChar(0)) + QStringLiteral("7 after a nul")},
        {"At", QStringLiteral("@ByteArray(not bytes)")},
        {"Empty", QString()},
        {"File 1", QStringLiteral("/tmp/a b.qnw")},
        {"Date", QByteArray::fromHex("000000000080e6400000ff2c")},
        {"Placement", QByteArray("\x2c\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\xff\xff\xff\xff\x00\x83\xff\xff"
                                 "\x04\x03\x02\x01\x00\x00\x00\x00\x64\x00\x00\x00\x32\x00\x00\x00\x84\x03"
                                 "\x00\x00\x8a\x02\x00\x00",
                                 44)},
        {"EveryByte", every},
        {"Negative", -7},
        {"Largest", 2147483647},
    };
}

// Reads a sample back through the accessor that matches its type. Strings pass the default
// "absent", so a missing entry cannot pass for the empty sample.
void expectProfileHolds(const Profile& profile, const Sample& sample)
{
    SCOPED_TRACE(sample.name);
    switch (sample.value.typeId()) {
    case QMetaType::QByteArray:
        EXPECT_EQ(profile.GetProfileBinary("Settings", sample.name), sample.value.toByteArray());
        break;
    case QMetaType::Int:
        EXPECT_EQ(profile.GetProfileInt("Settings", sample.name, 0), sample.value.toInt());
        break;
    default:
        EXPECT_EQ(profile.GetProfileString("Settings", sample.name, "absent"), sample.value.toString());
    }
}

TEST_F(ProfileFileTest, ValuesTravelBothWaysWithQSettings)
{
    {
        // QSettings writes the samples in its own format first, to show that Profile reads that
        // format as QSettings meant it.
        QSettings settings(QStringLiteral("Tivalmor"), QStringLiteral("Quorvanel"));
        for (const Sample& sample : samples())
            settings.setValue(QStringLiteral("Settings/") + QLatin1String(sample.name), sample.value);
        // sync puts the file on disk before Profile opens it, and the status check rules out a
        // failed write.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    const Profile fromQSettings;
    for (const Sample& sample : samples())
        expectProfileHolds(fromQSettings, sample);

    // Second half: start over, write with Profile, then check that both Profile and a fresh
    // QSettings read the same values.
    testsupport::TestEnvironment::instance()->clearSettings();
    Profile profile;
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        switch (sample.value.typeId()) {
        case QMetaType::QByteArray:
            EXPECT_TRUE(profile.WriteProfileBinary("Settings", sample.name, sample.value.toByteArray()));
            break;
        case QMetaType::Int:
            EXPECT_TRUE(profile.WriteProfileInt("Settings", sample.name, sample.value.toInt()));
            break;
        default:
            EXPECT_TRUE(profile.WriteProfileString("Settings", sample.name, sample.value.toString()));
        }
    }
    for (const Sample& sample : samples())
        expectProfileHolds(profile, sample);
    const QSettings settings(QStringLiteral("Tivalmor"), QStringLiteral("Quorvanel"));
    EXPECT_EQ(settings.status(), QSettings::NoError);
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        const QVariant read = settings.value(QStringLiteral("Settings/") + QLatin1String(sample.name));
        // QSettings reads numbers back from the file as text, so integers are compared after toInt
        // rather than as QVariants.
        if (sample.value.typeId() == QMetaType::Int)
            EXPECT_EQ(read.toInt(), sample.value.toInt());
        else
            EXPECT_EQ(read, sample.value);
    }
}

TEST_F(ProfileFileTest, SectionsAndEntriesIgnoreCaseWithAnExactMatchFirst)
{
    // The file holds [settings] and [Settings] with different values, and the key file%201 stored
    // in lower case.
    writeFile("[settings]\nphotostorage=0\n[Settings]\nPhotoStorage=1\n[autoload]\nfile%201=/a.qnw\n");
    Profile profile;
    // An exact-case match wins, so each spelling reaches its own section; without one, AutoLoad
    // finds [autoload].
    EXPECT_EQ(profile.GetProfileInt("settings", "photostorage", 5), 0);
    EXPECT_EQ(profile.GetProfileInt("Settings", "PhotoStorage", 5), 1);
    EXPECT_EQ(profile.GetProfileString("AutoLoad", "File 1"), "/a.qnw");
    // With no exact match, a write in another case updates the existing lower-case line in place
    // instead of adding a new section or key.
    EXPECT_TRUE(profile.WriteProfileString("AUTOLOAD", "FILE 1", "/b.qnw"));
    EXPECT_EQ(readFile(), "[settings]\nphotostorage=0\n[Settings]\nPhotoStorage=1\n[autoload]\nfile%201=/b.qnw\n");
}

TEST_F(ProfileFileTest, ManyEntriesAtOnceReadAndWriteAsOneAtATime)
{
    using Values = QList<std::pair<QString, QString>>;
    // The batch mixes case ('file 1') and names with spaces, so the batch calls must use the same
    // lookup and %20 escaping as the single calls.
    const Values batch{{"Count", "3"}, {"File 0", "/n.qnw"}, {"file 1", "/m.qnw"}, {"File 2", "/k.qnw"}};
    // Each case gives a starting file and the AutoLoad names GetProfileEntries must list: repeated
    // sections are merged, and each exact spelling appears once, in first-seen order.
    const struct
    {
        const char* name;
        QByteArray text;
        QStringList entries; // of section "AutoLoad"
    } cases[] = {
        {"no file", {}, {}},
        {"no such section, no last line end", "[Settings]\nLanguage=1", {}},
        {"names in other cases, twice",
         "[autoload]\nFILE%201=/a.qnw\nfile%201=/b.qnw\ncount=2\nFILE%201=/c.qnw\n[Other]\nx=1\n",
         {"FILE 1", "file 1", "count"}},
        {"the section twice, comments between",
         "[AutoLoad]\nFile%200=/a.qnw\n; mine\n[Settings]\nx=1\n[AutoLoad]\nCount=1\n\n# end\n",
         {"File 0", "Count"}},
        {"Windows line ends", "[AutoLoad]\r\nCount=1\r\nFile%200=/a.qnw\r\n", {"Count", "File 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // reset restores the starting state, deleting the file in the "no file" case, whose text
        // is null.
        const auto reset = [&] {
            if (c.text.isNull())
                QFile::remove(path());
            else
                writeFile(c.text);
        };
        reset();
        Profile profile;
        EXPECT_EQ(profile.GetProfileEntries("AutoLoad"), c.entries);
        QStringList names;
        QStringList oneByOne;
        // Two names found in no case are added so that the batch read must also return the default
        // for misses; "file 0" differs from "File 0" only in case.
        for (const QString& name : c.entries + QStringList{"File 9", "file 0"}) {
            names << name;
            oneByOne << profile.GetProfileString("AutoLoad", name, "-");
        }
        EXPECT_EQ(profile.GetProfileStrings("AutoLoad", names, "-"), oneByOne);

        // The single writes produce the expected file, which reset then discards so that the batch
        // write starts from the same text.
        for (const auto& [entry, value] : batch)
            ASSERT_TRUE(profile.WriteProfileString("AutoLoad", entry, value));
        const QByteArray expected = readFile();
        reset();
        EXPECT_TRUE(profile.WriteProfileStrings("AutoLoad", batch));
        EXPECT_EQ(readFile(), expected);
        EXPECT_TRUE(profile.WriteProfileStrings("AutoLoad", batch)) << "a second write changes nothing";
        EXPECT_EQ(readFile(), expected);
    }
}

// Runs body on a thread of its own; a body that blocks in opening the FIFO at fifo is freed by
// opening the other end, and the run counts as hung.
template<typename Body> bool finishesPromptly(Body body, const QString& fifo)
{
    // A future from std::async with launch::async waits for its thread in its destructor, so on a
    // hang the loop below must free body before the function can return.
    auto done = std::async(std::launch::async, body);
    if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        // O_NONBLOCK keeps this open from hanging; it fails while no reader is waiting, and the
        // loop simply tries again.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    return false;
}

TEST_F(ProfileFileTest, FifoAtTheSettingsPathReadsAsMissingAndRefusesWrites)
{
    // A FIFO at the settings path would make a plain open wait until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    const QString fifo = path();
    // Reads must give their defaults as if no file existed and writes must fail, while the folder
    // lookup still works.
    const auto useProfile = [] {
        Profile profile;
        EXPECT_EQ(profile.GetProfileInt("Settings", "PhotoStorage", 1), 1);
        EXPECT_EQ(profile.GetProfileString("Settings", "Username", "tivalmor"), "tivalmor");
        EXPECT_FALSE(profile.GetProfileBinary("Settings", "QNPlacement").has_value());
        EXPECT_FALSE(profile.WriteProfileInt("Settings", "Language", 1));
        EXPECT_FALSE(profile.WriteProfileBinary("Settings", "QNPlacement", QByteArray(44, '\0')));
        EXPECT_EQ(Profile::SettingsFolder(), QFileInfo(profile.FileName()).absolutePath());
    };
    ASSERT_TRUE(finishesPromptly(useProfile, fifo)) << "the profile blocked on the FIFO";
    struct stat info
    {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    // The FIFO is still there afterwards, so no write replaced it with a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(ProfileFileTest, DeviceOrFolderAtTheSettingsPathIsLeftAlone)
{
    const QByteArray native = QFile::encodeName(path());
    // A null device node of our own (creating one needs privileges), and a folder.
    const std::pair<const char*, std::function<bool()>> kinds[] = {
        {"device", [&] { return ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
        {"folder", [&] { return ::mkdir(native.constData(), 0700) == 0; }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        // A kind that cannot be made here is skipped rather than failed.
        if (!make())
            continue;
        struct stat before
        {};
        ASSERT_EQ(::lstat(native.constData(), &before), 0);
        Profile profile;
        EXPECT_EQ(profile.GetProfileString("Settings", "Username", "tivalmor"), "tivalmor");
        EXPECT_FALSE(profile.WriteProfileString("Settings", "Username", "op"));
        struct stat after
        {};
        ASSERT_EQ(::lstat(native.constData(), &after), 0);
        // The same inode and mode show that the node was neither replaced nor changed.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // unlink removes the device node; a folder needs rmdir.
        if (::unlink(native.constData()) != 0)
            ::rmdir(native.constData());
    }
}

TEST_F(ProfileFileTest, WritesReportWhatReachedTheFile)
{
    // A file that QSettings finds fault with still takes a write, and says so.
    writeFile("[Settings]\nno equals sign here\nSQL=select a, b\n");
    // Group read access is added so that the mode check below shows whether the write kept the
    // file's permissions.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    Profile profile;
    // The line without '=' stays where it is, and the new key goes after the last entry.
    EXPECT_TRUE(profile.WriteProfileInt("Settings", "PhotoStorage", 0));
    EXPECT_EQ(readFile(), "[Settings]\nno equals sign here\nSQL=select a, b\nPhotoStorage=0\n");
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    // 0640 is the mode set above, so the write kept it rather than creating a new file with
    // default permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Read-only: the write fails and changes nothing, reads go on.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // With no write permission both writes return false and the file is unchanged, while reads
    // still see the earlier value.
    EXPECT_FALSE(profile.WriteProfileInt("Settings", "PhotoStorage", 1));
    EXPECT_FALSE(profile.WriteProfileString("Settings", "Username", "op"));
    EXPECT_EQ(readFile(), "[Settings]\nno equals sign here\nSQL=select a, b\nPhotoStorage=0\n");
    EXPECT_EQ(profile.GetProfileInt("Settings", "PhotoStorage", 1), 0);
    EXPECT_EQ(profile.GetProfileString("Settings", "SQL"), "select a, b");
}

} // namespace
