/*
 * Runs the demo database program's settings command and reads the profile it writes. The profile
 * lives in the private config folder that TestEnvironment set up. The tests cover a first write, a
 * rerun that keeps existing values, --reset replacing them, refused requests, and a hand-edited
 * file keeping its other lines. Each test starts by clearing the settings, because every test in
 * the program shares one file.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

int runSettings(const QStringList& extra)
{
    QProcess process;
    process.start(QStringLiteral(DEMO_DB_PROGRAM), QStringList{QStringLiteral("settings")} + extra);
    process.waitForFinished(30000);
    // A crash counts as -1, so it never looks like success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList request(const QString& connection, const QString& folder, const QString& storage)
{
    return {QStringLiteral("--connection"),    connection, QStringLiteral("--photo-folder"), folder,
            QStringLiteral("--photo-storage"), storage};
}

QVariant setting(const char* name)
{
    // A new QSettings on each call reads what the other process wrote. Its file is the
    // Tivalmor/Quorvanel.conf that the tests open under the config folder.
    QSettings settings(QStringLiteral("Tivalmor"), QStringLiteral("Quorvanel"));
    return settings.value(QStringLiteral("Settings/") + QLatin1String(name));
}

const QString kDemo =
    QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=5999;Database=holmbrak_demo;User ID=postgres");

} // namespace

TEST(DemoDbSettings, WritesAFreshProfileAndKeepsTheUsersConnection)
{
    testsupport::TestEnvironment::instance()->clearSettings();
    ASSERT_EQ(runSettings(request(kDemo, QStringLiteral("/srv/demo/photos"), QStringLiteral("0"))), 0);
    EXPECT_EQ(setting("ConnectionString").toString(), kDemo);
    // The folder is stored with a trailing '/' added.
    EXPECT_EQ(setting("PhotoFolder").toString(), QStringLiteral("/srv/demo/photos/"));
    EXPECT_EQ(setting("PhotoStorage").toInt(), 0);

    QFile file(testsupport::TestEnvironment::instance()->configHome() + QStringLiteral("/Tivalmor/Quorvanel.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[Settings]"));

    // A second run leaves what the user has; --reset replaces it.
    const QString other = QStringLiteral("Provider=PostgreSQL;Server=db.local;Database=holmbrak;User ID=op");
    // Without --reset, a second run keeps all three values the profile already holds.
    ASSERT_EQ(runSettings(request(other, QStringLiteral("/elsewhere/"), QStringLiteral("1"))), 0);
    EXPECT_EQ(setting("ConnectionString").toString(), kDemo);
    EXPECT_EQ(setting("PhotoFolder").toString(), QStringLiteral("/srv/demo/photos/"));
    EXPECT_EQ(setting("PhotoStorage").toInt(), 0);

    ASSERT_EQ(
        runSettings(request(other, QStringLiteral("/elsewhere/"), QStringLiteral("1")) << QStringLiteral("--reset")),
        0);
    EXPECT_EQ(setting("ConnectionString").toString(), other);
    EXPECT_EQ(setting("PhotoFolder").toString(), QStringLiteral("/elsewhere/"));
    EXPECT_EQ(setting("PhotoStorage").toInt(), 1);
}

TEST(DemoDbSettings, RefusesIncompleteRequests)
{
    testsupport::TestEnvironment::instance()->clearSettings();
    // Storage "2" is refused, and so is a connection given alone; neither run may write anything.
    EXPECT_NE(runSettings(request(kDemo, QStringLiteral("/p"), QStringLiteral("2"))), 0);
    EXPECT_NE(runSettings({QStringLiteral("--connection"), kDemo}), 0);
    EXPECT_FALSE(setting("ConnectionString").isValid());
}

TEST(DemoDbSettings, ResetLeavesTheRestOfAHandEditedFile)
{
    testsupport::TestEnvironment::instance()->clearSettings();
    const QString path =
        testsupport::TestEnvironment::instance()->configHome() + QStringLiteral("/Tivalmor/Quorvanel.conf");
    const QByteArray before =
        "; edited by hand\n[Settings]\nLanguage=1\nConnectionString=Provider=SQLite;Data Source=/x.db\n"
        "\n[AutoLoad]\nFile 1=/a.qnw\n";
    // The folder is created by hand, because clearSettings removes only the file and the folder
    // may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
    }
    ASSERT_EQ(runSettings(request(kDemo, QStringLiteral("/srv/demo/photos/"), QStringLiteral("1"))
                          << QStringLiteral("--reset")),
              0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The comment, Language and the [AutoLoad] group stay as they were. The connection string is
    // replaced and written in double quotes, and the photo keys are added at the end of
    // [Settings].
    EXPECT_EQ(file.readAll(), "; edited by hand\n[Settings]\nLanguage=1\nConnectionString=\"" + kDemo.toUtf8()
                                  + "\"\nPhotoFolder=/srv/demo/photos/\nPhotoStorage=1\n\n[AutoLoad]\nFile 1=/a.qnw\n");
    // Read back through QSettings, the quoted value comes out as the plain connection string.
    EXPECT_EQ(setting("ConnectionString").toString(), kDemo);
}
