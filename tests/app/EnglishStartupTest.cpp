// Start-up with "Language" 1: the texts come from English.so.
#include "ResourceIds.h"
#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/CommandRouter.h"
#include "platform/framework/MessageBox.h"
#include "platform/profile/Profile.h"
#include "platform/resources/ResourceModule.h"

#include "StartupFixture.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// Writes the settings into the profile before the base fixture starts the application once for the
// whole suite, so every test sees the start-up those settings produce.
class EnglishStartupTest : public apptest::StartupFixture
{
protected:
    static void SetUpTestSuite()
    {
        platform::profile::Profile profile;
        const QString section = QLatin1String(settings::kSection);
        profile.WriteProfileInt(section, QLatin1String(settings::kLanguage), 1);
        // Values stored in the clear (an older installation) are read as they stand.
        profile.WriteProfileString(section, QLatin1String(settings::kPassword), QStringLiteral("plain-pw"));
        // Static, because the database folder must outlive every test of the suite, not just one.
        s_database = new QTemporaryDir;
        // Start-up reads this string, so it has to be written before the base set-up runs.
        profile.WriteProfileString(section, QLatin1String(settings::kConnectionString), Connection());
        // Runs last, after every setting is in place.
        StartupFixture::SetUpTestSuite();
    }

    static QString Connection()
    {
        // Always builds the same path, so a test can compare it with what start-up read.
        return QStringLiteral("Provider=SQLite;Data Source=") + s_database->filePath(QStringLiteral("q.db"));
    }
    static inline QTemporaryDir* s_database = nullptr;
};

} // namespace

TEST_F(EnglishStartupTest, PlainStoredSecretsAreReadAndTheConnectionOpened)
{
    EXPECT_EQ(theApp.m_strPassword, QStringLiteral("plain-pw"));
    EXPECT_EQ(theApp.m_strConnection, Connection());
    EXPECT_TRUE(theApp.m_db.IsOpen());
}

TEST_F(EnglishStartupTest, MenusPromptsAndTrayAreEnglish)
{
    // A non-empty path shows that a resource library was loaded in place of the built-in texts.
    ASSERT_FALSE(platform::resources::ResourceModule::current().libraryPath().isEmpty());
    EXPECT_EQ(theApp.m_nLanguage, 1);
    EXPECT_EQ(theApp.m_nStartLanguage, 1);
    C_MainFrame* frame = theApp.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    const QMenu* menu = frame->GetDefaultMenuHandle();
    ASSERT_EQ(menu->actions().size(), 3);
    // Same ids, the library's texts.
    const QMenu* file = menu->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().at(0)->data().toInt(), ids::ID_APP_EXIT);
    // The command ids stay the same while the texts differ from the built-in ones, which shows the
    // library's strings are in use.
    EXPECT_NE(file->actions().at(0)->text(), QStringLiteral("Kraj"));
    EXPECT_NE(menu->actions().at(1)->text(), QStringLiteral("&Vidi"));

    const QAction* preview = frame->GetCommandRouter().action(ids::ID_VIEW_PREVIEW);
    EXPECT_NE(preview->statusTip(), QStringLiteral("Pregled fotografija"));
    EXPECT_FALSE(preview->statusTip().isEmpty());
    const auto tray = frame->GetTrayMenu()->actions();
    // Six tray entries; the fourth is the show-main-window command, drawn bold.
    ASSERT_EQ(tray.size(), 6);
    EXPECT_EQ(tray.at(3)->data().toInt(), ids::ID_SHOW_MAINWINDOW);
    EXPECT_NE(tray.at(3)->text(), QStringLiteral("Prikaži glavni prozor"));
    EXPECT_TRUE(tray.at(3)->font().bold());
    // The first show marks English.
    EXPECT_TRUE(frame->GetCommandRouter().action(ids::ID_LANGUAGE_ENGLISH)->isChecked());
}

TEST_F(EnglishStartupTest, ChoosingSerbianAsksForARestartButEnglishDoesNot)
{
    QStringList boxes;
    // Records each text and answers OK, so no real dialog waits for a click.
    SetMessageBoxForTesting([&](const QString& text, unsigned) {
        boxes.append(text);
        return IDOK;
    });
    CommandRouter& router = theApp.GetMainFrame()->GetCommandRouter();
    // Choosing the language already in use must not ask anything.
    router.execute(ids::ID_LANGUAGE_ENGLISH);
    EXPECT_TRUE(boxes.isEmpty());
    router.execute(ids::ID_LANGUAGE_SERBIAN);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0), platform::resources::LoadStringRes(ids::IDS_RESTART_LANGUAGE));
    // Puts the real message box back for the tests that follow.
    SetMessageBoxForTesting({});
}
