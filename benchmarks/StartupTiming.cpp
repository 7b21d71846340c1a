// Times the start of the program against a bare Qt main window, from process start to "main window shown"
// on stderr; the two are started alternately, on a fresh settings folder, without a database.
// Usage: app_startup_timing [runs [platform [program...]]]; runs defaults to 15, platform to offscreen
// (xcb needs a DISPLAY), the programs to the one built here (others, such as an older build, to compare
// in the same run). Prints each run, the medians, each program's ratio to the bare window and the shared
// objects each maps once shown.
#include "ChildSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

struct Subject
{
    QString name;
    QString binary;
    std::vector<qint64> times;
    int sharedObjects = -1;
};

// Distinct shared objects in the process's memory map.
int SharedObjects(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression so(QStringLiteral("\\.so(\\.[0-9.]+)?$"));
    QSet<QString> paths;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash)).trimmed();
        if (so.match(path).hasMatch())
            paths.insert(path);
    }
    return static_cast<int>(paths.size());
}

// Milliseconds to the marker, or -1; the process is ended either way.
qint64 RunOnce(Subject& subject, const QProcessEnvironment& env, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start(subject.binary, {});
    QByteArray err;
    qint64 shown = -1;
    while (timer.elapsed() < 10000 && shown < 0 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        err += process.readAllStandardError();
        if (err.contains("main window shown"))
            shown = timer.elapsed();
    }
    if (shown >= 0)
        subject.sharedObjects = SharedObjects(process.processId());
    testsupport::SignalChild(process, SIGTERM);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return shown;
}

qint64 Median(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    const QString platform = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("offscreen");
    QTemporaryDir config, runtime, data, folder;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvanel.debug=true"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());

    std::vector<Subject> subjects;
    for (int i = 3; i < argc; ++i) {
        const QString program = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        subjects.push_back({program, program, {}, -1});
    }
    if (subjects.empty())
        subjects.push_back({QStringLiteral("quorvanel"), QStringLiteral(QUORVANEL_BINARY), {}, -1});
    subjects.push_back({QStringLiteral("bare Qt main window"), QStringLiteral(BARE_WINDOW_BINARY), {}, -1});
    QTextStream out(stdout);
    out << "platform " << platform << ", " << runs << " runs each, alternately\n";
    for (int i = 0; i < runs; ++i) {
        for (Subject& subject : subjects) {
            const qint64 shown = RunOnce(subject, env, folder.path());
            out << "run " << i + 1 << " " << subject.name << ": " << shown << " ms\n";
            if (shown >= 0)
                subject.times.push_back(shown);
        }
        out.flush();
    }
    for (const Subject& subject : subjects) {
        if (subject.times.empty()) {
            out << subject.name << ": never shown\n";
            return 1;
        }
    }
    const qint64 bare = std::max<qint64>(Median(subjects.back().times), 1);
    for (const Subject& subject : subjects) {
        out << subject.name << ": median " << Median(subject.times) << " ms over " << subject.times.size() << " runs, "
            << subject.sharedObjects << " shared objects";
        if (&subject != &subjects.back())
            out << ", ratio (" << platform << ") "
                << QString::number(double(Median(subject.times)) / double(bare), 'f', 2);
        out << "\n";
    }
    return 0;
}
