#include "platform/protect/Protect.h"

#include "platform/profile/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace protect = platform::protect;

namespace {

class ProtectTest : public testing::Test
{
protected:
    void SetUp() override { QFile::remove(protect::keyFilePath()); }
};

TEST_F(ProtectTest, RoundTripsAndCarriesThePrefix)
{
    for (const QString& plain : {QString(), QStringLiteral("tivalmor"), QStringLiteral("šifra čćžđ; = \"x\" 100%")}) {
        SCOPED_TRACE(plain.toStdString());
        const QString stored = protect::protect(plain);
        ASSERT_TRUE(stored.startsWith("qvprot1:"));
        if (!plain.isEmpty()) {
            EXPECT_FALSE(stored.contains(plain));
        }
        EXPECT_EQ(protect::unprotect(stored), plain);
        EXPECT_EQ(protect::readSecret(stored), plain);
    }
    // A fresh nonce every time: the same secret never gives the same stored text.
    EXPECT_NE(protect::protect("same"), protect::protect("same"));
}

TEST_F(ProtectTest, KeyFileIsPrivateAndBesideTheSettings)
{
    ASSERT_FALSE(protect::protect("x").isEmpty());
    const QString path = protect::keyFilePath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), platform::profile::Profile::settingsFolder());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    // Later values use the same key.
    const QString first = protect::protect("a");
    EXPECT_EQ(protect::unprotect(first), QStringLiteral("a"));
    EXPECT_EQ(QFileInfo(path).size(), 32);
}

TEST_F(ProtectTest, PlainTextIsReadAsItStands)
{
    for (const QString& stored : {QString(), QStringLiteral("secret"), QStringLiteral("QVPROT1:abc"),
                                  QStringLiteral(" qvprot1:abc")}) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(protect::unprotect(stored).has_value());
        EXPECT_EQ(protect::readSecret(stored), stored);
    }
}

TEST_F(ProtectTest, TamperedOrForeignValuesDoNotOpen)
{
    const QString stored = protect::protect("password");
    QString flipped = stored;
    const qsizetype at = flipped.size() - 3;
    flipped[at] = flipped[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    const struct { const char* name; QString text; } cases[] = {
        {"one character changed", flipped},
        {"cut short", stored.left(stored.size() - 4)},
        {"not base64", QStringLiteral("qvprot1:!!!!")},
        {"too short for nonce and tag", QStringLiteral("qvprot1:") + QString::fromLatin1(QByteArray(20, 'x').toBase64())},
        {"prefix only", QStringLiteral("qvprot1:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(protect::unprotect(c.text).has_value());
        EXPECT_EQ(protect::readSecret(c.text), QString());
    }

    // A value protected under another user's key (here: a replaced key) does not open either.
    QFile::remove(protect::keyFilePath());
    EXPECT_FALSE(protect::unprotect(stored).has_value());
}

TEST_F(ProtectTest, MissingOrBrokenKeyIsHandled)
{
    // Opening never creates a key.
    EXPECT_FALSE(protect::unprotect(QStringLiteral("qvprot1:") + QString::fromLatin1(QByteArray(60, 'x').toBase64())));
    EXPECT_FALSE(QFile::exists(protect::keyFilePath()));

    // A key file of the wrong size is replaced by a working one.
    QDir().mkpath(platform::profile::Profile::settingsFolder());
    QFile file(protect::keyFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    const QString stored = protect::protect("again");
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(protect::unprotect(stored), QStringLiteral("again"));
    EXPECT_EQ(QFileInfo(protect::keyFilePath()).size(), 32);
}

} // namespace
