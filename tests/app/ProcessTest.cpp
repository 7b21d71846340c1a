// The real program as a process: single instance, stale lock, signals, the lock switch, the desktop.
#include "ChildSignal.h"
#include "WaitUntil.h"
#include "app/core/CTH_Log.h"
#include "app/core/SettingsKeys.h"
#include "platform/instance/ActivationChannel.h"
#include "platform/instance/InstanceLock.h"
#include "platform/profile/Profile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// One run of the program in a folder of its own, offscreen, with the test's private XDG folders.
class Program
{
public:
    // Starts the program as soon as it is built. The temporary folder serves as its working
    // directory, so its log lands there. It runs on the offscreen platform and turns on debug
    // logging, so WaitForLine can see the program's lines on standard error.
    explicit Program(const QStringList& arguments = {},
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setWorkingDirectory(m_folder.path());
        QProcessEnvironment environment = env;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvanel.debug=true"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QUORVANEL_BINARY));
        m_process.setArguments(arguments);
        // Started just before the process, so Elapsed and WaitForLine measure from the start.
        m_timer.start();
        m_process.start();
    }
    ~Program()
    {
        // Kills a program that is still running, so a failed assertion leaves no process holding
        // the instance lock for the next test.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // Waits up to timeoutMs from now for a debug line of the program; the time since start when seen, or -1.
    qint64 WaitForLine(const QByteArray& line, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (m_output.contains(line))
                return m_timer.elapsed();
            // Stops once no data arrives and the process has ended; the read after the loop
            // collects anything left over.
            if (!m_process.waitForReadyRead(50) && m_process.state() == QProcess::NotRunning)
                break;
            m_output += m_process.readAllStandardError();
        }
        m_output += m_process.readAllStandardError();
        // The time returned is when the line was noticed, which can be up to one 50 ms wait after
        // it was written.
        return m_output.contains(line) ? m_timer.elapsed() : -1;
    }
    // waitForFinished answers false for a process that has already finished.
    bool WaitForExit(int timeoutMs)
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    }
    // Waits for text in the log file.
    bool WaitForLog(const QByteArray& text, int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls every 20 ms; the log file may not exist yet, which counts as empty.
        while (!Log().contains(text) && timer.elapsed() < timeoutMs)
            QThread::msleep(20);
        return Log().contains(text);
    }
    // The program's standard error so far.
    QByteArray Output()
    {
        // Each read is appended, so later calls and checks see all output from the start.
        m_output += m_process.readAllStandardError();
        return m_output;
    }
    // Signals the program while it runs; whether the signal was sent.
    bool Signal(int signalNumber) { return testsupport::SignalChild(m_process, signalNumber); }
    QProcess& process() { return m_process; }
    qint64 Elapsed() const { return m_timer.elapsed(); }

    QByteArray Log() const
    {
        const QDate today = QDate::currentDate();
        // The file name comes from today's year and month, the same inputs the program's log name
        // uses.
        QFile file(QDir(m_folder.path()).filePath(CTH_Log::LogFileName(today.year(), today.month())));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QElapsedTimer m_timer;
    QByteArray m_output;
};

// A debug line of the program; the tests treat it as the sign that start-up has finished.
constexpr char kShown[] = "main window shown";

// A stand-in "loginctl" first on PATH that records its arguments.
class LockStandIn
{
public:
    // Writes a shell script named loginctl that appends its arguments to the record file named in
    // the environment. It writes a .part file and renames it, so a poller never reads half a
    // record.
    LockStandIn()
    {
        const QString script = m_bin.filePath(QStringLiteral("loginctl"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The record appears whole: it is written aside and renamed into place.
        file.write("#!/bin/sh\nr=\"$QUORVANEL_LOCK_RECORD\"\n"
                   "{ cat \"$r\" 2>/dev/null; echo \"$@\"; } > \"$r.part\" && mv \"$r.part\" \"$r\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Placed first on PATH, so the program finds this script before the system's own.
        env.insert(QStringLiteral("PATH"), m_bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QUORVANEL_LOCK_RECORD"), Record());
        return env;
    }
    QString Record() const { return m_bin.filePath(QStringLiteral("record")); }
    // The record exists only after the program has run the script at least once.
    bool Locked() const { return QFile::exists(Record()); }

private:
    QTemporaryDir m_bin;
};

} // namespace

TEST(ProgramProcess, SecondStartActivatesTheFirstAndExitsAtOnce)
{
    Program first;
    ASSERT_GE(first.WaitForLine(kShown), 0);
    Program second;
    // The second start must end on its own within 3 s, having handed activation to the first.
    ASSERT_TRUE(second.WaitForExit(3000));
    // Well short of the 3 s that a second start waits for a first one still starting.
    EXPECT_LT(second.Elapsed(), 2000);
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    // An empty log shows that the second start never got as far as starting the program.
    EXPECT_TRUE(second.Log().isEmpty()); // nothing started: no log
    EXPECT_GE(first.WaitForLine("activation requested"), 0);
    first.Signal(SIGTERM);
    EXPECT_TRUE(first.WaitForExit(5000));
}

TEST(ProgramProcess, SecondStartThatCannotReachTheFirstSaysSoAndFails)
{
    // The test holds the instance lock itself, so the program sees a first instance, but nothing
    // listens on the activation channel.
    platform::instance::InstanceLock lock(QLatin1String(settings::kMutexName));
    ASSERT_TRUE(lock.isLocked());
    Program second;
    // Its 3 s of tries, then its notice of up to 5 s.
    ASSERT_TRUE(second.WaitForExit(20000));
    EXPECT_GE(second.Elapsed(), 3000) << "it waits for a first instance that is still starting";
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.process().exitCode(), 0);
    EXPECT_TRUE(second.Output().contains("the running instance does not answer:")) << second.Output().toStdString();
    EXPECT_TRUE(second.Log().isEmpty());
}

namespace {

volatile std::sig_atomic_t g_urgentSignals = 0;

// Counts each SIGURG that reaches the test's own process.
void CountUrgentSignal(int)
{
    g_urgentSignals = g_urgentSignals + 1;
}

} // namespace

TEST(ProgramProcess, ASignalForAProgramThatHasEndedReachesNobody)
{
    // SIGURG is ignored by default: should it reach the process group, it harms neither ctest nor CI.
    struct sigaction counting
    {};
    counting.sa_handler = CountUrgentSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction previous
    {};
    // Installs the counting handler and keeps the previous one so it can be restored at the end.
    ASSERT_EQ(::sigaction(SIGURG, &counting, &previous), 0);
    g_urgentSignals = 0;

    platform::instance::InstanceLock lock(QLatin1String(settings::kMutexName));
    ASSERT_TRUE(lock.isLocked());
    Program ended;
    // Holding the lock makes the program give up and exit, so it is gone before the signal is
    // sent.
    ASSERT_TRUE(ended.WaitForExit(20000));
    // A program that has ended must get nothing. Any count above zero means the signal reached the
    // test's own process group instead.
    EXPECT_FALSE(ended.Signal(SIGURG));
    // Gives a stray signal time to arrive before the count is read.
    QThread::msleep(100);
    EXPECT_EQ(g_urgentSignals, 0) << "the signal went to the test's own process group";
    ::sigaction(SIGURG, &previous, nullptr);
}

TEST(ProgramProcess, SecondStartWaitsForTheChannelOfAFirstStillStarting)
{
    // Holds the lock, then opens the channel only after 1 s, while the second start is still
    // within its 3 s of tries.
    platform::instance::InstanceLock lock(QLatin1String(settings::kMutexName));
    ASSERT_TRUE(lock.isLocked());
    Program second;
    QThread::msleep(1000);
    platform::instance::ActivationChannel channel;
    ASSERT_TRUE(channel.listen(QLatin1String(settings::kActivationWindowTitle)));
    int activations = 0;
    QObject::connect(&channel, &platform::instance::ActivationChannel::activateRequested, [&] { ++activations; });
    QElapsedTimer timer;
    timer.start();
    // Runs the event loop so the channel can accept the second start's connection, and polls its
    // exit between loop runs.
    while (second.process().state() != QProcess::NotRunning && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second.WaitForExit(20);
    }
    // The activation may be handled after the second start has already exited, so events keep
    // running until it arrives.
    while (activations == 0 && timer.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(activations, 1);
}

TEST(ProgramProcess, AFolderAtTheChannelIsLoggedAndTheNextStartSaysItCannotReachTheFirst)
{
    // A folder at the channel's socket path makes the first instance's listen fail while it keeps
    // running.
    const QString socket =
        platform::instance::ActivationChannel::serverPath(QLatin1String(settings::kActivationWindowTitle));
    ASSERT_TRUE(QDir().mkpath(socket));
    {
        Program first;
        ASSERT_GE(first.WaitForLine(kShown), 0);
        Program second;
        ASSERT_TRUE(second.WaitForExit(20000));
        EXPECT_NE(second.process().exitCode(), 0);
        EXPECT_TRUE(second.Output().contains("the running instance does not answer:"));
        EXPECT_TRUE(
            first.WaitForLog("!!! WARNING: activation channel " + QFile::encodeName(socket) + " cannot listen: "))
            << first.Log().toStdString();
        first.Signal(SIGTERM);
        EXPECT_TRUE(first.WaitForExit(5000));
    }
    // Removed only after the first instance has ended; rmdir succeeds only if the path is still an
    // empty folder.
    EXPECT_TRUE(QDir().rmdir(socket));
}

TEST(ProgramProcess, ALockErrorIsReportedAndNotTakenForAnotherInstance)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("runtime-file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder that is really a plain file makes the lock fail in a way that is not
    // another instance holding it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file);
    Program program({}, env);
    ASSERT_GE(program.WaitForLine("single-instance lock failed:"), 0);
    EXPECT_TRUE(program.Output().contains(QFile::encodeName(file) + " is not a folder"))
        << program.Output().toStdString();
    // Its message box waits for the operator: no silent exit.
    EXPECT_FALSE(program.WaitForExit(500));
}

TEST(ProgramProcess, SixSimultaneousStartsLeaveOneInstanceThatTheOthersActivate)
{
    std::vector<std::unique_ptr<Program>> programs;
    // All six are started back to back, so they race for the lock.
    for (int i = 0; i < 6; ++i)
        programs.push_back(std::make_unique<Program>());
    QElapsedTimer timer;
    timer.start();
    std::vector<Program*> running;
    // Polls each program for 10 ms per round until one is left running and it has logged five
    // activations, or 12 s pass.
    while (timer.elapsed() < 12000) {
        running.clear();
        for (const auto& program : programs) {
            program->WaitForExit(10);
            if (program->process().state() != QProcess::NotRunning)
                running.push_back(program.get());
        }
        if (running.size() == 1 && running.front()->Output().count("activation requested") == 5)
            break;
    }
    ASSERT_EQ(running.size(), 1u);
    for (const auto& program : programs) {
        if (program.get() != running.front()) {
            // Each start that found the survivor must have exited successfully.
            EXPECT_EQ(program->process().exitCode(), 0);
        }
    }
    EXPECT_EQ(running.front()->Output().count("activation requested"), 5);
    running.front()->Signal(SIGTERM);
    EXPECT_TRUE(running.front()->WaitForExit(5000));
}

TEST(ProgramProcess, StartUpTellsTheDesktopOfThePreviewType)
{
    QTemporaryDir bin;
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        QFile script(bin.filePath(QLatin1String(tool)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" >> \"$0.args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // Fresh, so that no earlier start has brought the caches up to date.
    QTemporaryDir dataHome;
    const QString data = dataHome.path();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    Program program({}, env);
    ASSERT_GE(program.WaitForLine(kShown), 0);
    const auto args = [&](const char* tool) {
        QFile file(bin.filePath(QLatin1String(tool) + QStringLiteral(".args")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The tools may run after the window is shown, so the test waits up to 10 s for both to be
    // called.
    testsupport::WaitUntil(
        [&] { return !args("update-mime-database").isEmpty() && !args("update-desktop-database").isEmpty(); }, 10000);
    // Each tool is called exactly once, with one folder under the test's data home.
    EXPECT_EQ(args("update-mime-database"), data + QStringLiteral("/mime\n"));
    EXPECT_EQ(args("update-desktop-database"), data + QStringLiteral("/applications\n"));
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.WaitForExit(5000));
}

TEST(ProgramProcess, StaleLockOfAKilledProcessDoesNotBlock)
{
    {
        Program first;
        ASSERT_GE(first.WaitForLine(kShown), 0);
        // SIGKILL leaves the lock behind as a crash would, with no shutdown code running.
        first.Signal(SIGKILL);
        ASSERT_TRUE(first.WaitForExit(3000));
    }
    Program again;
    EXPECT_GE(again.WaitForLine(kShown), 0);
    again.Signal(SIGTERM);
    EXPECT_TRUE(again.WaitForExit(5000));
}

// The video, network-browse and PostgreSQL client libraries are opened on first use, and Qt's network
// module (with its Kerberos libraries) is not needed at all: none is mapped once the main window is shown.
TEST(ProgramProcess, StartMapsNoneOfTheLibrariesOpenedOnFirstUse)
{
    Program program;
    ASSERT_GE(program.WaitForLine(kShown), 0);
    // The process's maps list every file mapped into it, shared libraries included.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.process().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* library :
         {"/libavcodec.so", "/libavutil.so", "/libswscale.so", "/libsmbclient.so", "/libpq.so", "/libQt6Network.so"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.WaitForExit(5000));
}

TEST(ProgramProcess, TerminationSignalsEndLikeTheExitCommand)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        // Stores a 3-byte placement before each run; finding 44 bytes afterwards shows the program
        // saved its placement while exiting on the signal.
        platform::profile::Profile().WriteProfileBinary(QLatin1String(settings::kSection),
                                                        QLatin1String(settings::kQNPlacement), QByteArray(3, 'x'));
        Program program;
        ASSERT_GE(program.WaitForLine(kShown), 0);
        program.Signal(signalNumber);
        ASSERT_TRUE(program.WaitForExit(5000));
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        const QByteArray log = program.Log();
        EXPECT_TRUE(log.contains(" START USER="));
        // The end line has to be the last thing in the log.
        EXPECT_TRUE(log.endsWith(" END\r\n")) << log.right(40).toStdString();
        const auto placement = platform::profile::Profile().GetProfileBinary(QLatin1String(settings::kSection),
                                                                             QLatin1String(settings::kQNPlacement));
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(placement->size(), 44);
    }
}

TEST(ProgramProcess, LockSwitchLocksAboutTwoSecondsAfterTheFirstPreview)
{
    LockStandIn standIn;
    // The timer starts when the window is shown, not at the first preview, so the bounds of 1.7 to
    // 3.5 s leave room for the gap between the two.
    Program program({QStringLiteral("l2")}, standIn.Environment());
    const qint64 shown = program.WaitForLine(kShown);
    ASSERT_GE(shown, 0);
    QElapsedTimer timer;
    timer.start();
    while (!standIn.Locked() && timer.elapsed() < 5000)
        QThread::msleep(20);
    ASSERT_TRUE(standIn.Locked());
    EXPECT_GE(timer.elapsed(), 1700);
    EXPECT_LT(timer.elapsed(), 3500);
    QFile record(standIn.Record());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // Exactly one call to the script, with the lock-session argument.
    EXPECT_EQ(record.readAll(), QByteArray("lock-session\n"));
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.WaitForExit(5000));
}

TEST(ProgramProcess, LockSwitchZeroNeverLocks)
{
    LockStandIn standIn;
    Program program({QStringLiteral("l0")}, standIn.Environment());
    ASSERT_GE(program.WaitForLine(kShown), 0);
    // Waits past the point where the l2 run had already locked.
    QThread::msleep(2500);
    EXPECT_FALSE(standIn.Locked());
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.WaitForExit(5000));
}

TEST(ProgramProcess, SignalDuringTheDelayedStartEndsTheProcessAtOnce)
{
    // A countdown of 600 s is still running when the signal comes.
    Program program({QStringLiteral("p600")});
    ASSERT_GE(program.WaitForLine("delayed start countdown shown"), 0);
    // Lets the countdown settle before the signal is timed.
    QThread::msleep(300);
    QElapsedTimer timer;
    timer.start();
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForExit(5000));
    // Not the countdown, nor the watchdog that would end it at 5 s.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(program.process().exitCode(), 0);
    const QByteArray log = program.Log();
    EXPECT_TRUE(log.endsWith(" END\r\n")) << log.right(40).toStdString();
    // The instance lock went with it: a new start runs.
    Program again;
    EXPECT_GE(again.WaitForLine(kShown), 0);
    again.Signal(SIGTERM);
    EXPECT_TRUE(again.WaitForExit(5000));
}

TEST(ProgramProcess, SignalWhileTheMainThreadIsBlockedEndsWithinSixSecondsWithTheEndLine)
{
    // The desktop entry that start-up reads before writing it is a FIFO that no one writes to: the main
    // thread blocks in open() after the log thread has started.
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    const QByteArray fifo = QFile::encodeName(data.filePath(QStringLiteral("applications/quorvanel.desktop")));
    // No one ever opens the FIFO for writing, so the program's open of it does not return.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());

    for (int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        Program program({}, env);
        // The start line shows that the log thread is running; the 200 ms pause lets the main
        // thread reach the blocking open.
        ASSERT_TRUE(program.WaitForLog(" START USER="));
        QThread::msleep(200);
        QElapsedTimer timer;
        timer.start();
        program.Signal(signalNumber);
        ASSERT_TRUE(program.WaitForExit(8000));
        // Between 4.5 and 6.5 s: the blocked main thread cannot end the program itself, so the
        // exit comes at about the 5 s watchdog.
        EXPECT_GE(timer.elapsed(), 4500);
        EXPECT_LT(timer.elapsed(), 6500);
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        // The program exits normally by itself, with 128 plus the signal number as its code.
        EXPECT_EQ(program.process().exitCode(), 128 + signalNumber);
        const QByteArray log = program.Log();
        EXPECT_TRUE(log.endsWith(" END\r\n")) << log.right(40).toStdString();
        // The end line is written exactly once, even though the main thread is still blocked.
        EXPECT_EQ(log.count(" END\r\n"), 1);
    }
}
