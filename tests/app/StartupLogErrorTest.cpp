// Start-up where the month's log cannot be opened: the program shows the log's error box and runs on.
// A program of its own: the application starts once per process.
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/framework/MessageBox.h"

#include "StartupFixture.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace platform::framework;

namespace {

struct Box
{
    QString text;
    unsigned type;
    bool onGuiThread;
};
QList<Box> g_boxes;

// Start-up in a folder where the month's log cannot be opened: a folder of that name stands there.
class LogErrorStartupTest : public apptest::StartupFixture
{
protected:
    static void SetUpTestSuite()
    {
        StartUp("log error", [] {
            const QDate today = QDate::currentDate();
            ASSERT_TRUE(QDir::current().mkdir(CTH_Log::LogFileName(today.year(), today.month())));
            SetMessageBoxForTesting([](const QString& text, unsigned type) {
                g_boxes.append({text, type, QThread::currentThread() == QCoreApplication::instance()->thread()});
                return IDOK;
            });
        });
    }
    static void TearDownTestSuite()
    {
        StartupFixture::TearDownTestSuite();
        SetMessageBoxForTesting({});
    }
    const char* Variant() const override { return "log error"; }
};

} // namespace

TEST_F(LogErrorStartupTest, ShowsTheErrorBoxOnceAndRunsOnWithoutALog)
{
    testsupport::WaitUntil([] { return !g_boxes.isEmpty(); }, 10000);
    ASSERT_EQ(g_boxes.size(), 1);
    EXPECT_EQ(g_boxes[0].text,
              QStringLiteral("Error creating/opening log:\n\n") + QString::fromLocal8Bit(std::strerror(EISDIR)));
    EXPECT_EQ(g_boxes[0].type, MB_ICONERROR | MB_OK);
    EXPECT_TRUE(g_boxes[0].onGuiThread);

    EXPECT_NE(theApp.GetMainFrame(), nullptr);
    EXPECT_NE(theApp.m_pLogThread, nullptr);
    EXPECT_EQ(ExitOnce(), 0);
    EXPECT_EQ(g_boxes.size(), 1);
}
