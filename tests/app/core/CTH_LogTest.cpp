/*
 * Tests the monthly log writer: Start creates the log and its thread, PostThreadMessage hands it
 * lines, Stop ends it, and WriteEndLineNow writes the END line from any thread. Each test runs in
 * its own temporary current folder, because the file is named by year and month and is created in
 * the current folder. logContents reads the file back, and regular expressions built on a
 * timestamp pattern match the whole text. TearDown clears the error reporter, so a lambda that
 * captures a test's locals does not outlive that test. The cases cover literal text, order,
 * appending, failures to open, ownership of posted strings and END-line races.
 */
#include "app/core/CTH_Log.h"

#include "ResourceIds.h"
#include "WaitUntil.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Matches a stamp shaped like "01.02.2024. 13:45:09", with a dot after the year.
const QString StampPattern = QStringLiteral(R"(\d{2}\.\d{2}\.\d{4}\. \d{2}:\d{2}:\d{2})");

// Runs each test in a fresh current directory.
class CTH_LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previous);
        // Clears the reporter, so a later test never calls a lambda that points to this test's
        // locals.
        CTH_Log::SetErrorReporter({});
    }

    static QString expectedName()
    {
        const QDate today = QDate::currentDate();
        return CTH_Log::LogFileName(today.year(), today.month());
    }

    QByteArray logContents() const
    {
        QFile file(m_dir.filePath(expectedName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString userName()
    {
        // Uses the effective user's password entry, the same user the START line should name.
        const passwd* pw = getpwuid(geteuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }

    static void post(CTH_Log* log, const QString& text)
    {
        // A post the log refuses fails the test at once.
        ASSERT_TRUE(log->PostThreadMessage(ids::WM_LOGMESSAGE, 0, text));
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(CTH_LogTest, WritesStartBlockLiteralLinesAndEndWithCrLf)
{
    // The month is zero-padded to two digits.
    EXPECT_EQ(CTH_Log::LogFileName(2024, 3), QStringLiteral("Quorvanel-2024-03.log"));

    std::unique_ptr<CTH_Log> log = CTH_Log::Start();
    ASSERT_NE(log, nullptr);
    // Percent sequences must come out literally, not as format directives.
    post(log.get(), QStringLiteral("100% %d %s %n"));
    // A post with no text is still accepted.
    EXPECT_TRUE(log->PostThreadMessage(ids::WM_LOGMESSAGE, 0, std::nullopt)); // ignored, writes nothing
    // The embedded LF comes out as CR LF, as the expected "dva\r\nreda" shows.
    post(log.get(), QStringLiteral("dva\nreda"));
    log->Stop();
    EXPECT_FALSE(log->IsOpen()); // closed with the end line
    EXPECT_EQ(log->FileName(), expectedName());
    log.reset();

    const QString text = QString::fromUtf8(logContents());
    const QString user = QRegularExpression::escape(userName());
    const QRegularExpression whole(QStringLiteral("^\r\n\r\n\\*\\*\\*\r\n%1 START USER=%2\r\n"
                                                  "%1 100% %d %s %n\r\n"
                                                  "%1 dva\r\nreda\r\n"
                                                  "%1 END\r\n$")
                                       .arg(StampPattern, user));
    EXPECT_TRUE(whole.match(text).hasMatch()) << text.toStdString();
}

TEST_F(CTH_LogTest, EarlyPostsAreWrittenInOrderAfterStartBlockAndBeforeQuit)
{
    std::unique_ptr<CTH_Log> log = CTH_Log::Start();
    ASSERT_NE(log, nullptr);
    // Posted right after Start, possibly before the thread has opened the file; they must still
    // follow the start block, in order.
    for (int i = 0; i < 50; ++i)
        PostLog(log, QStringLiteral("line %1").arg(i));
    log->Stop();
    log.reset();

    const QStringList lines = QString::fromUtf8(logContents()).split(QStringLiteral("\r\n"));
    // "", "", "***", start, 50 lines, end, "" after the last CR LF
    ASSERT_EQ(lines.size(), 4 + 50 + 2);
    EXPECT_TRUE(lines.at(3).contains(QStringLiteral(" START USER=")));
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(lines.at(4 + i).endsWith(QStringLiteral(" line %1").arg(i))) << lines.at(4 + i).toStdString();
    // Index 54 is 4 + 50, the line after the last posted one.
    EXPECT_TRUE(lines.at(54).endsWith(QStringLiteral(" END")));
}

TEST_F(CTH_LogTest, SecondRunAppendsBehindTheFirst)
{
    // Two starts in the same folder and month write to one file, and the second run appends.
    for (const char* text : {"prvi", "drugi"}) {
        const std::unique_ptr<CTH_Log> log = CTH_Log::Start();
        ASSERT_NE(log, nullptr);
        PostLog(log, QString::fromLatin1(text));
        log->Stop();
    }
    const QString text = QString::fromUtf8(logContents());
    const QRegularExpression twoRuns(
        QStringLiteral("^(\r\n\r\n\\*\\*\\*\r\n%1 START USER=[^\r]*\r\n%1 (prvi|drugi)\r\n%1 END\r\n){2}$")
            .arg(StampPattern));
    EXPECT_TRUE(twoRuns.match(text).hasMatch()) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("prvi")), text.indexOf(QStringLiteral("drugi")));
}

TEST_F(CTH_LogTest, UnwritableDirectoryReportsOnceDropsAndFreesTexts)
{
    // A current directory that no longer exists cannot receive a file, not even for root.
    const QString gone = m_dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    // Removing the folder while it is current leaves a current path that cannot hold new files.
    ASSERT_TRUE(QDir().rmdir(gone));

    int reports = 0;
    QString reported;
    CTH_Log::SetErrorReporter([&](const QString& text) {
        ++reports;
        reported = text;
    });

    // Start still returns an object when the file cannot be opened.
    std::unique_ptr<CTH_Log> log = CTH_Log::Start();
    ASSERT_NE(log, nullptr);
    // Texts on the heap, shared with the copies posted: once the log has let go of its copies, the
    // test's are the only ones left.
    std::vector<QString> texts;
    for (int i = 0; i < 3; ++i) {
        texts.push_back(QStringLiteral("text %1").arg(i));
        ASSERT_TRUE(log->PostThreadMessage(ids::WM_LOGMESSAGE, 0, texts.back()));
    }
    log->Stop();

    // Three posts to a log that failed to open still give only one report.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported,
              QStringLiteral("Error creating/opening log:\n\n") + QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_FALSE(log->IsOpen());
    // isDetached means the test holds the only reference, so the log thread has released the
    // copies it dropped.
    for (const QString& text : texts)
        EXPECT_TRUE(text.isDetached()) << text.toStdString();

    // After the stop nothing is taken, and nothing is kept.
    const QString late = QStringLiteral("late %1").arg(1);
    // Once stopped, the log refuses both a text and a quit message.
    EXPECT_FALSE(log->PostThreadMessage(ids::WM_LOGMESSAGE, 0, late));
    EXPECT_FALSE(log->PostThreadMessage(CTH_Log::WM_QUIT, 0));
    EXPECT_TRUE(late.isDetached());
    log.reset();

    QDir::setCurrent(m_dir.path());
    // The failed open left no file in the test folder.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CTH_LogTest, WrittenTextsAreFreedByTheThread)
{
    const std::unique_ptr<CTH_Log> log = CTH_Log::Start();
    ASSERT_NE(log, nullptr);
    const QString text = QStringLiteral("owned %1").arg(1);
    ASSERT_TRUE(log->PostThreadMessage(ids::WM_LOGMESSAGE, 0, text));
    log->Stop();
    EXPECT_TRUE(text.isDetached()); // the thread has let go of its copy before the object goes
    EXPECT_TRUE(logContents().contains(" owned 1\r\n"));
}

TEST_F(CTH_LogTest, LogThatIsNoRegularFileIsNeitherFollowedNorWaitedFor)
{
    // The log path as bytes for the POSIX calls below.
    const QByteArray name = QFile::encodeName(m_dir.filePath(expectedName()));
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    const QByteArray targetName = QFile::encodeName(target);
    const struct
    {
        const char* name;
        std::function<void()> make;
        QString reason;
        bool fifoReader; // a reader holds the FIFO open
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }, QStringLiteral("Not a regular file"), false},
        {"FIFO with a reader", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); },
         QStringLiteral("Not a regular file"), true},
        {"link to a file",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("keep\n");
             file.close();
             ASSERT_EQ(::symlink(targetName.constData(), name.constData()), 0);
         },
         QStringLiteral("Is a symbolic link"), false},
        {"dangling link", [&] { ASSERT_EQ(::symlink(targetName.constData(), name.constData()), 0); },
         QStringLiteral("Is a symbolic link"), false},
        {"folder", [&] { ASSERT_EQ(::mkdir(name.constData(), 0700), 0); },
         QString::fromLocal8Bit(std::strerror(EISDIR)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(name.constData());
        ::rmdir(name.constData());
        QFile::remove(target);
        c.make();
        const QByteArray before = QFile::exists(target) ? QByteArray("keep\n") : QByteArray();
        struct stat made
        {};
        ASSERT_EQ(::lstat(name.constData(), &made), 0);
        // Opened without blocking; with a reader present, opening the FIFO for writing would not
        // block, yet the log must still refuse it.
        const int reader = c.fifoReader ? ::open(name.constData(), O_RDONLY | O_NONBLOCK) : -1;

        QStringList reports;
        CTH_Log::SetErrorReporter([&](const QString& text) { reports.append(text); });
        bool open = true;
        // Runs in another thread, so a log that blocks in Start or Stop becomes a failure after 3
        // s instead of a hung test.
        auto done = std::async(std::launch::async, [&] {
            const std::unique_ptr<CTH_Log> log = CTH_Log::Start();
            ASSERT_NE(log, nullptr);
            PostLog(log, QStringLiteral("dropped"));
            log->Stop();
            open = log->IsOpen();
        });
        int unblock = -1;
        if (done.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << "the log thread hangs";
            // A reader lets a writer that is waiting in open on the FIFO go on, so done.wait() can
            // return.
            unblock = ::open(name.constData(), O_RDONLY | O_NONBLOCK); // lets a waiting writer go on
        }
        done.wait();
        if (unblock >= 0)
            ::close(unblock);
        if (reader >= 0)
            ::close(reader);

        EXPECT_EQ(reports.join(QLatin1Char('|')).toStdString(),
                  (QStringLiteral("Error creating/opening log:\n\n") + c.reason).toStdString());
        EXPECT_FALSE(open);
        struct stat after
        {};
        ASSERT_EQ(::lstat(name.constData(), &after), 0);
        // The path keeps its file type and is not replaced by a regular file.
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        QFile file(target);
        // A link's target keeps its content, and a dangling link does not create its target.
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
        EXPECT_EQ(QFile::exists(target), !before.isEmpty());
    }
}

} // namespace

TEST_F(CTH_LogTest, EndLineWrittenNowFromAnotherThreadComesOnceAndLast)
{
    // Returns false while no log is running.
    EXPECT_FALSE(CTH_Log::WriteEndLineNow()); // no log running
    std::unique_ptr<CTH_Log> log = CTH_Log::Start();
    ASSERT_NE(log, nullptr);
    post(log.get(), QStringLiteral("before"));
    // The END line is written only to a log that its thread has opened.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return logContents().contains("before"); }, 10000));
    bool bWritten = false;
    std::thread other([&] { bWritten = CTH_Log::WriteEndLineNow(); });
    // Joined before checking, so bWritten is read only after the other thread has set it.
    other.join();
    EXPECT_TRUE(bWritten);
    // The END line is written at most once per log.
    EXPECT_FALSE(CTH_Log::WriteEndLineNow()); // already written
    post(log.get(), QStringLiteral("after"));
    log->Stop();
    log.reset();
    EXPECT_FALSE(CTH_Log::WriteEndLineNow());

    const QByteArray text = logContents();
    EXPECT_EQ(text.count(" END\r\n"), 1);
    EXPECT_TRUE(text.endsWith(" END\r\n")) << text.toStdString();
    // A line posted after the END line is not written.
    EXPECT_FALSE(text.contains("after"));
}

// The watchdog's END line racing the log's start: every run has its START line, then one END line.
TEST_F(CTH_LogTest, EndLineWrittenNowWhileTheLogStartsComesAfterItsStart)
{
    // Many runs give the race between the log's start and the watchdog many chances to show.
    constexpr int Runs = 300;
    for (int run = 0; run < Runs; ++run) {
        const std::unique_ptr<CTH_Log> log = CTH_Log::Start();
        ASSERT_NE(log, nullptr);
        std::thread watchdog([] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            // Retries for up to 2 s, because a call made before the log thread opens its file
            // returns false.
            while (!CTH_Log::WriteEndLineNow() && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        });
        watchdog.join();
        log->Stop();
    }
    // Splitting at the start marker yields one piece per run plus an empty piece before the first
    // marker.
    const QStringList runs = QString::fromUtf8(logContents()).split(QStringLiteral("\r\n\r\n***\r\n"));
    ASSERT_EQ(runs.size(), Runs + 1) << "a START block garbled or missing";
    EXPECT_TRUE(runs.front().isEmpty()) << runs.front().toStdString();
    const QRegularExpression oneRun(QStringLiteral("^%1 START USER=[^\r\n]*\r\n%1 END\r\n$").arg(StampPattern));
    int wrong = 0;
    for (qsizetype i = 1; i < runs.size(); ++i) {
        // Only the first three bad runs are reported; every bad run is still counted in wrong.
        if (!oneRun.match(runs.at(i)).hasMatch() && ++wrong <= 3)
            ADD_FAILURE() << "run " << i << ": " << runs.at(i).toStdString();
    }
    EXPECT_EQ(wrong, 0);
}
