// Start-up in process with fresh settings, the application's commands, and exit.
#include "ResourceIds.h"
#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CommandRouter.h"
#include "platform/framework/MessageBox.h"
#include "platform/net/Net.h"
#include "platform/profile/Profile.h"
#include "platform/protect/Protect.h"
#include "platform/resources/ResourceModule.h"

#include "StartupFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace platform::framework;

namespace {

// Every test shares the one plain start-up; TearDown restores the language, the connection string
// and the single preview, so the tests can run in any order.
class StartupTest : public apptest::StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // Taken before the test body, so TearDown can put back whatever the test assigned.
        m_strStartConnection = theApp.m_strConnection;
    }
    // The connection string and the one preview as the start-up left them.
    void TearDown() override
    {
        StartupFixture::TearDown();
        // After the exit, or for another variant, there is no application state to restore.
        if (!IsRunning())
            return;
        theApp.m_strConnection = m_strStartConnection;
        // Only a changed count triggers the reset: close every preview, then open one new empty
        // one, as start-up leaves it.
        if (theApp.m_pPreviewTemplate->GetDocuments().size() != 1) {
            theApp.GetMainFrame()->GetCommandRouter().execute(ids::ID_VIEW_CLOSEALL);
            theApp.m_pPreviewTemplate->OpenDocumentFile(QString(), true);
        }
    }

    QString m_strStartConnection;
};

} // namespace

TEST_F(StartupTest, FreshSettingsGiveTheDefaults)
{
    EXPECT_EQ(theApp.m_nPhotoStorage, 1);
    // The photo folder defaults to the executable's folder with a trailing slash, and the
    // application folder matches it.
    EXPECT_EQ(theApp.m_strPhotoFolder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    EXPECT_EQ(theApp.m_strAppFolder, theApp.m_strPhotoFolder);
    EXPECT_TRUE(theApp.m_strConnection.isEmpty());
    EXPECT_FALSE(theApp.m_db.IsOpen());
    EXPECT_EQ(theApp.m_nLanguage, 0);
    EXPECT_EQ(theApp.m_strUsername, QStringLiteral("tivalmor"));
    EXPECT_TRUE(theApp.m_strPassword.isEmpty());
    EXPECT_EQ(theApp.m_nDatabaseType, 0);
    EXPECT_EQ(g_nNoPhotoBitmap, 1109);
    EXPECT_EQ(g_bAutoPreview, 1);
    EXPECT_EQ(g_bStorePhoto, 0);
    EXPECT_TRUE(theApp.m_fontMenuBold.bold());
    EXPECT_TRUE(platform::net::IsSocketsStarted());
    EXPECT_NE(theApp.m_pLogThread, nullptr);
}

TEST_F(StartupTest, MainWindowIsShownWithOnePreviewAndSerbianMenus)
{
    C_MainFrame* frame = theApp.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(theApp.m_pMainWnd, frame);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_NE(theApp.m_pPreviewTemplate, nullptr);
    // An empty connection string still opens one preview.
    EXPECT_EQ(theApp.m_pPreviewTemplate->GetDocuments().size(), 1);
    // Language 0 at start gives the Serbian menu and status texts.
    EXPECT_EQ(frame->GetDefaultMenuHandle()->actions().at(0)->text(), QStringLiteral("&Fajl"));
    EXPECT_EQ(frame->GetCommandRouter().action(ids::ID_APP_EXIT)->statusTip(), QStringLiteral("Napuštanje programa"));
    // The language check mark set at the first show.
    EXPECT_TRUE(frame->GetCommandRouter().action(ids::ID_LANGUAGE_SERBIAN)->isChecked());
}

TEST_F(StartupTest, LogFileHasTheStartBlockWithTheUserInCrLf)
{
    // The live-video control is not registered here. The log thread writes its start block before any
    // line posted to it, so the block is there once this line is.
    ASSERT_TRUE(WaitForLog("!!! WARNING: Geovision OCX control is not registered."));
    const QByteArray log = ReadLog();
    // The folder is fresh, so this start block is the first thing in the file.
    EXPECT_TRUE(log.startsWith("\r\n\r\n***\r\n")) << log.left(80).toStdString();
    EXPECT_TRUE(log.contains(" START USER=" + qgetenv("USER"))) << log.toStdString();
    // Equal counts mean that every LF is part of a CR LF pair.
    EXPECT_EQ(log.count("\n"), log.count("\r\n"));
}

TEST_F(StartupTest, PreviewCommandFollowsTheConnectionString)
{
    CommandRouter& router = theApp.GetMainFrame()->GetCommandRouter();
    // With an empty connection string the update handler disables the preview command.
    router.updateCommand(ids::ID_VIEW_PREVIEW);
    EXPECT_FALSE(router.action(ids::ID_VIEW_PREVIEW)->isEnabled());
    theApp.m_strConnection = QStringLiteral("Provider=SQLite;Data Source=:memory:");
    router.updateCommand(ids::ID_VIEW_PREVIEW);
    EXPECT_TRUE(router.action(ids::ID_VIEW_PREVIEW)->isEnabled());
    router.execute(ids::ID_VIEW_PREVIEW);
    router.execute(ids::ID_VIEW_PREVIEW);
    // Two executions add two previews to the one from start-up: 1 + 2 = 3.
    EXPECT_EQ(theApp.m_pPreviewTemplate->GetDocuments().size(), 3);
    router.execute(ids::ID_VIEW_CLOSEALL);
    EXPECT_EQ(theApp.m_pPreviewTemplate->GetDocuments().size(), 0);
    // Closing all with no documents open leaves the count at zero.
    router.execute(ids::ID_VIEW_CLOSEALL);
    EXPECT_EQ(theApp.m_pPreviewTemplate->GetDocuments().size(), 0);
    theApp.m_strConnection.clear();
}

TEST_F(StartupTest, LanguageChoicesAskForARestartOnlyWhenTheyDifferFromTheStart)
{
    QStringList boxes;
    // Replaces the message box for this test and checks that each box uses the plain MB_OK type;
    // the hook is removed at the end.
    SetMessageBoxForTesting([&](const QString& text, unsigned type) {
        EXPECT_EQ(type, MB_OK); // OK only, no icon
        boxes.append(text);
        return IDOK;
    });
    const QString restart = QStringLiteral("In order to change language, program needs to be restarted.");
    CommandRouter& router = theApp.GetMainFrame()->GetCommandRouter();
    QMenu* menu = theApp.GetMainFrame()->GetDefaultMenuHandle();

    // Started in Serbian: English asks, Serbian again does not, English again asks.
    const struct
    {
        // The command to run, the language expected after it, and whether the restart box is
        // expected.
        int command;
        int language;
        bool asks;
    } steps[] = {
        {ids::ID_LANGUAGE_ENGLISH, 1, true}, {ids::ID_LANGUAGE_SERBIAN, 0, false}, {ids::ID_LANGUAGE_ENGLISH, 1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        boxes.clear();
        router.execute(step.command);
        // A box appears only when the chosen language differs from m_nStartLanguage, which is 0
        // here.
        EXPECT_EQ(boxes, step.asks ? QStringList{restart} : QStringList{});
        EXPECT_EQ(theApp.m_nLanguage, step.language);
        EXPECT_EQ(theApp.GetProfileInt(QLatin1String(settings::kSection), QLatin1String(settings::kLanguage), -1),
                  step.language);
        EXPECT_EQ(CommandRouter::CheckMenuItem(menu, ids::ID_LANGUAGE_ENGLISH, step.language != 0),
                  step.language != 0 ? 1 : 0);
        // The update handlers are called directly with fresh CCmdUI objects to read the check
        // state they set.
        CCmdUI english(ids::ID_LANGUAGE_ENGLISH);
        theApp.OnUpdateLanguageEnglish(&english);
        EXPECT_EQ(english.GetCheck(), step.language != 0 ? 1 : 0);
        CCmdUI serbian(ids::ID_LANGUAGE_SERBIAN);
        theApp.OnUpdateLanguageSerbian(&serbian);
        EXPECT_EQ(serbian.GetCheck(), step.language == 0 ? 1 : 0);
    }
    // Language choices change m_nLanguage and the stored value, never the start language.
    EXPECT_EQ(theApp.m_nStartLanguage, 0);
    SetMessageBoxForTesting({});
}

TEST_F(StartupTest, DatabaseFailuresGoToTheLogWithoutThePassword)
{
    const QString secret = QStringLiteral("topsecret-pw");
    // Port 1 on the local host is expected to refuse, so Open fails; the password and the unknown
    // key both carry the secret, which the log must never contain.
    EXPECT_FALSE(theApp.m_db.Open(
        QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=1;Database=d;User ID=u;Password=%1;Unknown Key=%1")
            .arg(secret)));
    EXPECT_TRUE(WaitForLog("Database error: "));
    EXPECT_TRUE(WaitForLog("\"Unknown Key\" is ignored"));
    EXPECT_FALSE(ReadLog().contains(secret.toUtf8()));
    theApp.m_db.Close();
}

TEST_F(StartupTest, PreviewTypeIsRegisteredWithTheDesktop)
{
    // The desktop files are looked for under this process's XDG_DATA_HOME.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QFile entry(data + QStringLiteral("/applications/quorvanel.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("MimeType=application/x-quorvanelprev-document;"));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/mime/packages/quorvanel.xml")));
}
