// The web engine's switches: the sandbox only as root, software drawing only without a GPU, and
// what the environment sets already is kept.
#include "platform/framework/WebEngineSwitches.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using platform::framework::PrepareWebEngineSwitches;

namespace {

class WebEngineSwitches : public ::testing::Test
{
protected:
    // Both variables are saved, with whether each was set and its value, then unset so each test
    // starts with neither.
    WebEngineSwitches()
        : m_sandbox(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"))
        , m_hadSandbox(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        , m_flags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
        , m_hadFlags(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    {
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    }
    ~WebEngineSwitches() override
    {
        // Keeping whether a variable was set apart from its value lets one that was set to empty
        // come back as set.
        m_hadSandbox ? qputenv("QTWEBENGINE_DISABLE_SANDBOX", m_sandbox) : qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        m_hadFlags ? qputenv("QTWEBENGINE_CHROMIUM_FLAGS", m_flags) : qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    }

    // A GPU counts as present when any /dev/dri/renderD* node is both readable and writable by
    // this process.
    static bool HasGpu()
    {
        const QDir dri(QStringLiteral("/dev/dri"));
        for (const QFileInfo& node : dri.entryInfoList({QStringLiteral("renderD*")}, QDir::System)) {
            if (node.isReadable() && node.isWritable())
                return true;
        }
        return false;
    }

    QByteArray m_sandbox;
    bool m_hadSandbox;
    QByteArray m_flags;
    bool m_hadFlags;
};

TEST_F(WebEngineSwitches, SandboxOffOnlyAsRootAndGpuOffOnlyWithoutOne)
{
    // With nothing set beforehand, the sandbox variable becomes 1 only when the effective user is
    // root and stays unset otherwise, and the flags become --disable-gpu only when there is no
    // GPU.
    PrepareWebEngineSwitches();
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0 ? QByteArray("1") : QByteArray());
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0);
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), HasGpu() ? QByteArray() : QByteArray("--disable-gpu"));
}

TEST_F(WebEngineSwitches, WhatTheEnvironmentSetsIsKeptAndNothingDoubles)
{
    // Values already in the environment are kept as they stand: 0 for the sandbox stays 0, a flag
    // list that already holds --disable-gpu is not changed, and the returned value is empty.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=sr --disable-gpu");
    EXPECT_TRUE(PrepareWebEngineSwitches().isEmpty());
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("0"));
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--lang=sr --disable-gpu"));

    // With only --lang=sr set, --disable-gpu is appended after a blank when there is no GPU, and
    // two calls add it only once.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=sr");
    PrepareWebEngineSwitches();
    PrepareWebEngineSwitches();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
              HasGpu() ? QByteArray("--lang=sr") : QByteArray("--lang=sr --disable-gpu"));
}

} // namespace
