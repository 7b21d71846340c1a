// Start-up with protected secrets whose key is lost: they start empty and the log names them.
// A program of its own: the application starts once per process.
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "platform/profile/Profile.h"
#include "platform/protect/Protect.h"

#include "StartupFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr char kSecretConnection[] = "Provider=SQLite;Data Source=/secret/q.db;Password=cn-secret";
constexpr char kSecretPassword[] = "pw-secret";

// Start-up with protected secrets whose key is lost.
class LostKeyStartupTest : public apptest::StartupFixture
{
protected:
    static void SetUpTestSuite()
    {
        StartUp("lost key", [] {
            platform::profile::Profile profile;
            const QString section = QLatin1String(settings::kSection);
            const auto connection = platform::protect::Protect(QLatin1String(kSecretConnection));
            const auto password = platform::protect::Protect(QLatin1String(kSecretPassword));
            ASSERT_TRUE(connection && password);
            profile.WriteProfileString(section, QLatin1String(settings::kConnectionString), *connection);
            profile.WriteProfileString(section, QLatin1String(settings::kPassword), *password);
            ASSERT_TRUE(QFile::remove(platform::protect::KeyFilePath()));
        });
    }
    const char* Variant() const override { return "lost key"; }
};

} // namespace

TEST_F(LostKeyStartupTest, UnreadableSecretsStartEmptyAndTheLogNamesThem)
{
    EXPECT_TRUE(theApp.m_strConnection.isEmpty());
    EXPECT_TRUE(theApp.m_strPassword.isEmpty());
    EXPECT_FALSE(theApp.m_db.IsOpen());
    EXPECT_TRUE(WaitForLog("\"ConnectionString\" cannot be read"));
    EXPECT_TRUE(WaitForLog("\"Password\" cannot be read"));
    const QByteArray log = ReadLog();
    EXPECT_FALSE(log.contains("secret")) << log.toStdString();
    // The lines come after the start block.
    EXPECT_LT(log.indexOf(" START USER="), log.indexOf("ConnectionString"));
}
