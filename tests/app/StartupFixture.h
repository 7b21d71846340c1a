// Runs the application's start-up once per test program in a fresh current folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace apptest {

class StartupFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    // Start-up once per process as variant; prepare first runs in the fresh current folder. A suite
    // whose variant did not start this process's application is skipped.
    static void StartUp(const char* variant, const std::function<void()>& prepare);
    static void TearDownTestSuite();
    void SetUp() override;
    // A language chosen by a test goes back to the one the application started in.
    void TearDown() override;
    // True while this process's application runs for this suite's variant.
    bool IsRunning() const;
    // The start-up this suite needs ("" the plain one).
    virtual const char* Variant() const { return ""; }

    // ExitInstance's result; runs it only once.
    static int ExitOnce();
    static QByteArray ReadLog();
    // Waits up to ten seconds for text in the log, which the log thread writes.
    static bool WaitForLog(const QByteArray& text);

    static bool s_bStarted;
};

} // namespace apptest
