// "Kraj" chosen during the delayed-start countdown ends the program cleanly.
#include "ResourceIds.h"
#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/framework/CommandRouter.h"

#include "ShellPreviewTemplate.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(DelayedStart, ExitDuringTheCountdownEndsStartUpWithoutTheDestroyedWindow)
{
    QTemporaryDir folder;
    // The program writes its log into the current folder, so the run starts in an empty temporary
    // one where the test can find it afterwards.
    QDir::setCurrent(folder.path());
    bool bFrameHiddenDuringCountdown = false;
    // Fires from inside InitInstance's countdown, which the arguments added in main request; 500
    // ms is far within its 30 s.
    QTimer::singleShot(500, [&] {
        C_MainFrame* frame = theApp.GetMainFrame();
        // An assertion failing here returns only from the lambda, not from the test.
        ASSERT_NE(frame, nullptr);
        bFrameHiddenDuringCountdown = !frame->isVisible();
        frame->GetCommandRouter().execute(ids::ID_APP_EXIT); // as the tray menu's "Kraj"
    });
    QElapsedTimer timer;
    timer.start();
    // Exiting during the countdown makes InitInstance report failure.
    EXPECT_FALSE(theApp.InitInstance());
    // The countdown ends with the program, long before its 30 s; start-up then stops.
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(bFrameHiddenDuringCountdown);
    EXPECT_EQ(theApp.GetMainFrame(), nullptr);
    EXPECT_EQ(theApp.m_pPreviewTemplate->GetDocuments().size(), 0);
    // ExitInstance still has to run and succeed after the aborted start-up.
    EXPECT_EQ(theApp.ExitInstance(), 0);

    const QDate today = QDate::currentDate();
    QFile log(QDir::current().filePath(CTH_Log::LogFileName(today.year(), today.month())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log must end with the end line, so the exit went through the normal shutdown.
    EXPECT_TRUE(log.readAll().endsWith(" END\r\n"));
}

int main(int argc, char** argv)
{
    testsupport::TestEnvironment environment;
    ShellFeatures features;
    features.previewTemplate = &CreateShellPreviewTemplate;
    C_QuorvanelApp::SetFeatures(std::move(features));
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own command line: two delayed starts of 30 seconds.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays rather than literals, because argv holds non-const char pointers.
    char delay[] = "-p30";
    char again[] = "p30";
    args.push_back(delay);
    args.push_back(again);
    // The count leaves out the null pointer appended next, which ends the array.
    int count = int(args.size());
    args.push_back(nullptr);
    return environment.run([] { return RUN_ALL_TESTS(); }, count, args.data());
}
