/*
 * Tests that locking first starts loginctl lock-session and tries xdg-screensaver lock only when
 * that start fails. The lock succeeds if either starts. A test hook swaps the detached process
 * starter for a recorder that logs each command line and returns the next queued result. TearDown
 * passes an empty function to remove the recorder.
 */
#include "platform/shell/WorkstationLock.h"

#include <gtest/gtest.h>

#include <vector>

namespace shell = platform::shell;

namespace {

class WorkstationLockTest : public testing::Test
{
protected:
    // Records each start and answers from results, one per call.
    void useRecorder(std::vector<bool> results)
    {
        // results is copied into the lambda. calls.size() - 1 is this call's index, so the first
        // start returns results[0], and at() throws if more starts happen than results were given.
        shell::SetDetachedStarterForTesting([this, results](const QString& program, const QStringList& arguments) {
            calls.push_back((QStringList{program} + arguments).join(' '));
            return results.at(calls.size() - 1);
        });
    }
    void TearDown() override { shell::SetDetachedStarterForTesting({}); }

    std::vector<QString> calls;
};

TEST_F(WorkstationLockTest, StartsLoginctlAndFallsBackToTheScreensaver)
{
    const struct
    {
        const char* name;
        std::vector<bool> results;
        bool locked;
        std::vector<QString> calls;
    } cases[] = {
        {"loginctl starts", {true}, true, {"loginctl lock-session"}},
        {"loginctl missing", {false, true}, true, {"loginctl lock-session", "xdg-screensaver lock"}},
        {"neither installed", {false, false}, false, {"loginctl lock-session", "xdg-screensaver lock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so the log is emptied for each.
        calls.clear();
        useRecorder(c.results);
        EXPECT_EQ(shell::LockWorkStation(), c.locked);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(WorkstationLockTest, ProgramsThatAreNotInstalledFailQuietly)
{
    // The real start, with a PATH where neither program exists.
    const QByteArray path = qgetenv("PATH");
    // PATH is saved above and restored after the call so later tests see the real one.
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(shell::LockWorkStation());
    qputenv("PATH", path);
}

} // namespace
