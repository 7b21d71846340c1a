/*
 * Runs the application's start-up once per test process inside a fresh temporary current folder,
 * and lets each suite tell whether that start-up was its own. StartUp is guarded by s_bStarted and
 * g_folder, so a later suite in the same process starts nothing. g_variant records which variant
 * started, and SetUp skips the tests of any other variant. ExitOnce sets g_bExited before
 * ExitInstance runs, so SetUp and IsRunning treat the application as ended from then on. ReadLog
 * and WaitForLog read the current month's log from the current folder that StartUp set.
 */
#include "StartupFixture.h"

#include "ResourceIds.h"
#include "ShellPreviewTemplate.h"
#include "WaitUntil.h"
#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/framework/CommandRouter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace apptest {

bool StartupFixture::s_bStarted = false;

namespace {
// Held for the rest of the process, so the current folder stays in place while the application
// runs.
QTemporaryDir* g_folder = nullptr;
bool g_bExited = false;
QString g_variant;
} // namespace

void StartupFixture::SetUpTestSuite()
{
    StartUp("", {});
}

void StartupFixture::StartUp(const char* variant, const std::function<void()>& prepare)
{
    // Checking g_folder as well means a start-up whose InitInstance returned false is not tried
    // again.
    if (s_bStarted || g_folder)
        return;
    g_folder = new QTemporaryDir;
    // Files the application creates by relative path, such as the log, land here, and ReadLog
    // looks for them here.
    QDir::setCurrent(g_folder->path());
    ShellFeatures features;
    features.previewTemplate = &CreateShellPreviewTemplate;
    C_QuorvanelApp::SetFeatures(std::move(features));
    g_variant = QLatin1String(variant);
    // prepare runs after the folder is current and the features are set, but before InitInstance,
    // so it can place the files and hooks that this start-up should find.
    if (prepare)
        prepare();
    s_bStarted = theApp.InitInstance();
}

void StartupFixture::TearDownTestSuite()
{
    ExitOnce();
}

void StartupFixture::SetUp()
{
    if (g_variant != QLatin1String(Variant()))
        GTEST_SKIP() << "this process started the application for another suite";
    ASSERT_TRUE(s_bStarted);
    if (g_bExited)
        GTEST_SKIP() << "the application has already ended in this process";
}

void StartupFixture::TearDown()
{
    // Example: started with language 0, a test left 1, so the Serbian command runs and turns the
    // language back to 0.
    if (!IsRunning() || theApp.m_nLanguage == theApp.m_nStartLanguage)
        return;
    // The start language again: its check mark and stored value, and no question of a restart.
    theApp.GetMainFrame()->GetCommandRouter().execute(theApp.m_nStartLanguage != 0 ? ids::ID_LANGUAGE_ENGLISH
                                                                                   : ids::ID_LANGUAGE_SERBIAN);
}

bool StartupFixture::IsRunning() const
{
    return s_bStarted && !g_bExited && g_variant == QLatin1String(Variant()) && theApp.GetMainFrame();
}

int StartupFixture::ExitOnce()
{
    if (g_bExited || !s_bStarted)
        return -1;
    // Set before ExitInstance runs, so every later call returns -1 and SetUp skips the remaining
    // tests.
    g_bExited = true;
    return theApp.ExitInstance();
}

QByteArray StartupFixture::ReadLog()
{
    const QDate today = QDate::currentDate();
    // Today's year and month choose the file, so a read after a change of month looks at the new
    // month's file.
    QFile file(QDir::current().filePath(CTH_Log::LogFileName(today.year(), today.month())));
    // A missing or unreadable file gives an empty array, which WaitForLog treats as not yet
    // written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool StartupFixture::WaitForLog(const QByteArray& text)
{
    // The whole file is read again on each poll, for up to 10000 ms.
    return testsupport::WaitUntil([&] { return ReadLog().contains(text); }, 10000);
}

} // namespace apptest
