// Runs the application's start-up once per test program in a fresh current folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace apptest {

class StartupFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // ExitInstance's result; runs it only once.
    static int ExitOnce();
    static QByteArray ReadLog();
    // Waits up to two seconds for text in the log.
    static bool WaitForLog(const QByteArray& text);

    static bool s_bStarted;
};

} // namespace apptest
