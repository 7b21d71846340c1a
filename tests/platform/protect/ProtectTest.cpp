/*
 * Tests Protect, Unprotect and ReadSecret, which turn a secret into text with the qvprot1: prefix
 * and back, using a 32-byte key file beside the settings. The tests check round trips and the key
 * file's place, size and mode. ReadSecret must pass plain text through, and altered or malformed
 * values or a changed key must fail with an error. A key path that is a link, another user's file
 * or not a regular file must be refused without blocking or being written through.
 */
#include "platform/protect/Protect.h"

#include "platform/profile/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include <gtest/gtest.h>

namespace protect = platform::protect;

namespace {

QByteArray keyPath()
{
    return QFile::encodeName(protect::KeyFilePath());
}

mode_t modeOf(const QByteArray& path)
{
    struct stat info
    {};
    // Gives 0 when the path is absent, so kind checks then read as "not that kind"; lstat does not
    // follow links, so a symlink reports itself.
    return ::lstat(path.constData(), &info) == 0 ? info.st_mode : 0;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Runs call on another thread. When it has not returned after a few seconds it is taken as hung:
// unblock (e.g. opening the FIFO's other end) lets it end, so that the test ends too.
bool finishesInTime(const std::function<void()>& call, const std::function<void()>& unblock)
{
    // The future's destructor waits for call, so on a hang the loop must keep calling unblock
    // until call has returned.
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        unblock();
    return false;
}

// A writer that opens and closes at once ends a reader's wait on the FIFO.
void feedFifo(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

class ProtectTest : public testing::Test
{
protected:
    // Each test starts without a key file, so the first Protect creates one.
    void SetUp() override { QFile::remove(protect::KeyFilePath()); }
};

TEST_F(ProtectTest, RoundTripsAndCarriesThePrefix)
{
    // The empty string, plain ASCII, and text with non-ASCII letters, quotes, ';', '=' and '%'.
    for (const QString& plain : {QString(), QStringLiteral("tivalmor"), QStringLiteral("šifra čćžđ; = \"x\" 100%")}) {
        SCOPED_TRACE(plain.toStdString());
        const QString stored = protect::Protect(plain).value_or(QString());
        ASSERT_TRUE(stored.startsWith("qvprot1:"));
        if (!plain.isEmpty()) {
            // The guard is needed because the empty string is contained in every string.
            EXPECT_FALSE(stored.contains(plain));
        }
        EXPECT_EQ(protect::Unprotect(stored), plain);
        // ReadSecret opens a protected value just as Unprotect does.
        EXPECT_EQ(protect::ReadSecret(stored), plain);
    }
    // A fresh nonce every time: the same secret never gives the same stored text.
    EXPECT_NE(protect::Protect("same"), protect::Protect("same"));
}

TEST_F(ProtectTest, KeyFileIsPrivateAndBesideTheSettings)
{
    ASSERT_TRUE(protect::Protect("x").has_value());
    const QString path = protect::KeyFilePath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), platform::profile::Profile::SettingsFolder());
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The key is exactly 32 bytes and can be read and written by its owner only.
    EXPECT_EQ(info.st_size, 32);

    // Later values use the same key.
    const QString first = protect::Protect("a").value_or(QString());
    EXPECT_EQ(protect::Unprotect(first), QStringLiteral("a"));
    // The file is still 32 bytes after another Protect call.
    EXPECT_EQ(QFileInfo(path).size(), 32);
}

TEST_F(ProtectTest, PlainTextIsReadAsItStands)
{
    for (const QString& stored :
         {QString(), QStringLiteral("secret"), QStringLiteral("QVPROT1:abc"), QStringLiteral(" qvprot1:abc")}) {
        SCOPED_TRACE(stored.toStdString());
        // Only the exact lower-case prefix at the very start counts, as the upper-case and
        // leading-blank cases show: Unprotect then gives no value and ReadSecret returns the text
        // unchanged.
        EXPECT_FALSE(protect::Unprotect(stored).has_value());
        EXPECT_EQ(protect::ReadSecret(stored), stored);
    }
}

TEST_F(ProtectTest, TamperedOrForeignValuesDoNotOpen)
{
    const QString stored = protect::Protect("password").value_or(QString());
    QString flipped = stored;
    const qsizetype at = flipped.size() - 3;
    // A character three from the end is swapped for A, or for B if it already is A, so it always
    // changes while the prefix stays intact.
    flipped[at] = flipped[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    // Each case must fail in both Unprotect and ReadSecret, and ReadSecret must fill in an error;
    // 20 decoded bytes are fewer than a nonce and tag need.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"one character changed", flipped},
        {"cut short", stored.left(stored.size() - 4)},
        {"not base64", QStringLiteral("qvprot1:!!!!")},
        {"too short for nonce and tag",
         QStringLiteral("qvprot1:") + QString::fromLatin1(QByteArray(20, 'x').toBase64())},
        {"prefix only", QStringLiteral("qvprot1:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(protect::Unprotect(c.text).has_value());
        QString error;
        EXPECT_FALSE(protect::ReadSecret(c.text, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }

    // A value protected under another user's key (here: a replaced key) does not open either.
    QFile::remove(protect::KeyFilePath());
    EXPECT_FALSE(protect::Unprotect(stored).has_value());
}

TEST_F(ProtectTest, MissingOrBrokenKeyIsHandled)
{
    // Opening never creates a key.
    EXPECT_FALSE(protect::Unprotect(QStringLiteral("qvprot1:") + QString::fromLatin1(QByteArray(60, 'x').toBase64())));
    // No key file exists afterwards, so the failed open left no key behind.
    EXPECT_FALSE(QFile::exists(protect::KeyFilePath()));

    // A key file of the wrong size is replaced by a working one.
    QDir().mkpath(platform::profile::Profile::SettingsFolder());
    QFile file(protect::KeyFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five bytes is the wrong size, so Protect must replace the file with a fresh 32-byte key.
    file.write("short");
    file.close();
    const QString stored = protect::Protect("again").value_or(QString());
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(protect::Unprotect(stored), QStringLiteral("again"));
    EXPECT_EQ(QFileInfo(protect::KeyFilePath()).size(), 32);
}

TEST_F(ProtectTest, OwnKeyThatOthersCanReadIsMadePrivate)
{
    const QString stored = protect::Protect("geheim").value_or(QString());
    ASSERT_FALSE(stored.isEmpty());
    // Each mode gives group or others read access; Unprotect and Protect must each still work and
    // bring the mode back to 0600.
    for (const mode_t mode : {0644, 0666, 0640, 0604}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(keyPath().constData(), mode), 0);
        EXPECT_EQ(protect::Unprotect(stored), QStringLiteral("geheim"));
        EXPECT_EQ(modeOf(keyPath()) & 0777, 0600u);

        // The mode is loosened again so that Protect has to tighten it itself.
        ASSERT_EQ(::chmod(keyPath().constData(), mode), 0);
        EXPECT_TRUE(protect::Protect("x").has_value());
        EXPECT_EQ(modeOf(keyPath()) & 0777, 0600u);
    }
}

TEST_F(ProtectTest, KeyThatIsALinkOrAnotherUsersIsRefused)
{
    const QString stored = protect::Protect("secret").value_or(QString());
    ASSERT_FALSE(stored.isEmpty());
    const QByteArray goodKey = contents(protect::KeyFilePath());
    ASSERT_EQ(goodKey.size(), 32);

    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    const struct
    {
        const char* name;
        QByteArray targetContents; // empty: the link dangles
        bool link;
        bool foreign;
    } cases[] = {
        {"link to a working key", goodKey, true, false},
        {"link to a short file", "short", true, false},
        {"dangling link", {}, true, false},
        {"key of another user", goodKey, false, true},
    };
    // Each case rebuilds the key path from nothing: a link to a copy of the good key, a link to a
    // short file, a link to nothing, or the good key owned by another user.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        QFile::remove(protect::KeyFilePath());
        const QString placed = c.link ? target : protect::KeyFilePath();
        if (!c.targetContents.isEmpty()) {
            QFile file(placed);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.targetContents);
            file.close();
            // 0600 makes sure that the link or the owner, not loose permissions, is what gets the
            // key refused.
            ASSERT_EQ(::chmod(QFile::encodeName(placed).constData(), 0600), 0);
        }
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), keyPath().constData()), 0);
        }
        if (c.foreign) {
            if (::geteuid() != 0)
                continue; // only root can give a file away
            ASSERT_EQ(::chown(keyPath().constData(), 65534, 65534), 0);
        }

        QString error;
        EXPECT_FALSE(protect::Unprotect(stored, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(protect::ReadSecret(stored).has_value());
        error.clear();
        EXPECT_FALSE(protect::Protect("new", &error).has_value());
        // Protect's error names the key path, so the message points at the file concerned.
        EXPECT_TRUE(error.contains(protect::KeyFilePath())) << error.toStdString();

        // Nothing was written through the link, nothing replaced, nothing made private on another's behalf.
        EXPECT_EQ(S_ISLNK(modeOf(keyPath())), c.link);
        // The target keeps its contents, or still does not exist for the dangling link, so nothing
        // was written through the link.
        EXPECT_EQ(contents(placed), c.targetContents.isEmpty() ? QByteArray("<none>") : c.targetContents);
        if (c.foreign) {
            EXPECT_EQ(QFileInfo(protect::KeyFilePath()).ownerId(), 65534u);
        }
    }
    QFile::remove(protect::KeyFilePath());
}

TEST_F(ProtectTest, KeyThatIsNoRegularFileIsMissingAndNeverBlocks)
{
    QDir().mkpath(platform::profile::Profile::SettingsFolder());
    const QString stored = protect::Protect("secret").value_or(QString());
    ASSERT_FALSE(stored.isEmpty());
    const struct
    {
        const char* name;
        std::function<int()> make;
    } cases[] = {
        {"FIFO", [] { return ::mkfifo(keyPath().constData(), 0600); }},
        {"directory", [] { return ::mkdir(keyPath().constData(), 0700); }},
        {"character device", [] { return ::mknod(keyPath().constData(), S_IFCHR | 0600, makedev(1, 3)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing both a file and a folder clears whatever the previous case left at the key
        // path.
        QFile::remove(protect::KeyFilePath());
        ::rmdir(keyPath().constData());
        // A FIFO that cannot be made stops the test; the other kinds are skipped when they cannot
        // be made here.
        if (c.make() != 0) {
            ASSERT_STRNE(c.name, "FIFO");
            continue; // no device nodes here
        }
        const mode_t kind = modeOf(keyPath()) & S_IFMT;
        // Both start with a value, so a call that never ran cannot pass as a refusal; only a
        // refusal leaves them empty.
        std::optional<QString> opened = QString(), made = QString();
        const bool inTime = finishesInTime(
            [&] {
                opened = protect::Unprotect(stored);
                made = protect::Protect("new");
            },
            [] { feedFifo(keyPath()); });
        EXPECT_TRUE(inTime);
        EXPECT_FALSE(opened.has_value());
        EXPECT_FALSE(made.has_value());
        // The node keeps its kind, so nothing was put in its place.
        EXPECT_EQ(modeOf(keyPath()) & S_IFMT, kind);
    }
    // The last case may leave a folder, which QFile::remove cannot delete, so rmdir follows.
    QFile::remove(protect::KeyFilePath());
    ::rmdir(keyPath().constData());
}

} // namespace
