/*
 * Checks InstanceLock across processes, using HelperProcess as the second process. The tests cover
 * where the lock file lives, that another process is refused while a holder lives, and that the
 * lock is taken again once the holder ends or is killed. They also check that setup errors give
 * State::Failed with a reason and the folder, while a live holder gives HeldElsewhere with no
 * error text.
 */
#include "platform/instance/InstanceLock.h"

#include "HelperProcess.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::instance::InstanceLock;
using testsupport::HelperProcess;

namespace {

TEST(InstanceLock, LivesInTheUsersRuntimeFolder)
{
    const InstanceLock lock;
    ASSERT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.filePath(), testsupport::TestEnvironment::instance()->runtimeDir() + "/QuorvanelMutex");
    EXPECT_TRUE(QFile::exists(lock.filePath()));
}

TEST(InstanceLock, SecondStartInAnotherProcessFailsUntilTheFirstEnds)
{
    QString path;
    {
        const InstanceLock first;
        ASSERT_TRUE(first.isLocked());
        path = first.filePath();
        // The refusal comes from a separate process, so this checks locking between processes.
        HelperProcess second({"lock"});
        EXPECT_TRUE(second.waitForLine("busy"));
        EXPECT_EQ(second.exitCode(), 1);
    }
    // A holder that ends takes its file with it.
    EXPECT_FALSE(QFile::exists(path));
    HelperProcess third({"lock"});
    EXPECT_TRUE(third.waitForLine("locked"));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST(InstanceLock, RunningHolderBlocksAndKilledHolderIsTakenOver)
{
    HelperProcess holder({"lock", "hold"});
    ASSERT_TRUE(holder.waitForLine("locked"));
    {
        // A lock taken in this process is refused too while the helper holds it.
        const InstanceLock blocked;
        EXPECT_FALSE(blocked.isLocked());
    }
    // A killed holder cannot remove its file, so the next lock must take over the file left
    // behind.
    holder.crash();
    const InstanceLock lock;
    EXPECT_TRUE(QFile::exists(lock.filePath()));
    EXPECT_TRUE(lock.isLocked());
}

// Points XDG_RUNTIME_DIR elsewhere for one scope.
class RuntimeFolder
{
public:
    // Keeps the previous value so the destructor can restore it and each case's override ends with
    // its scope.
    explicit RuntimeFolder(const QString& path) : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_saved); }

private:
    QByteArray m_saved;
};

TEST(InstanceLock, AnErrorIsToldApartFromAnotherInstance)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain-file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString withFolderAtTheLock = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(withFolderAtTheLock + QStringLiteral("/QuorvanelMutex")));
    // Each folder makes the lock fail with its own reason text, and the error must also name that
    // folder.
    const struct
    {
        const char* name;
        QString folder;
        const char* reason;
    } cases[] = {
        {"runtime folder is a file", file, "is not a folder"},
        {"runtime folder under a file", file + QStringLiteral("/run"), "cannot be created"},
        {"runtime folder cannot be made", QStringLiteral("/proc/quorvanel-none"), "cannot be created"},
        {"a folder stands at the lock", withFolderAtTheLock, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the lock, so it is destroyed after it and the override holds for the
        // lock's whole life.
        const RuntimeFolder runtime(c.folder);
        const InstanceLock lock;
        EXPECT_EQ(lock.state(), InstanceLock::State::Failed);
        EXPECT_FALSE(lock.isLocked());
        EXPECT_TRUE(lock.errorString().contains(QLatin1String(c.reason))) << lock.errorString().toStdString();
        EXPECT_TRUE(lock.errorString().contains(c.folder)) << lock.errorString().toStdString();
    }
    // A running holder is no error.
    HelperProcess holder({"lock", "hold"});
    ASSERT_TRUE(holder.waitForLine("locked"));
    // Unlike the setup errors above, a live holder gives HeldElsewhere and an empty error string.
    const InstanceLock blocked;
    EXPECT_EQ(blocked.state(), InstanceLock::State::HeldElsewhere);
    EXPECT_TRUE(blocked.errorString().isEmpty());
}

} // namespace
