// Times the program from process start to its main window shown (offscreen, no database, splash excluded).
// Usage: app_startup_timing [runs]; prints each run and the median in milliseconds.
#include "ChildSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Defaults to 15 runs; a non-numeric argument gives 0 runs, so no times are collected and the
    // program returns 1.
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    // Shared by every run, so runs after the first see the settings and files that earlier runs
    // left behind.
    QTemporaryDir config, runtime, data, folder;
    // Owner-only permissions, as Qt expects of a runtime folder.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Turns on the debug category, so the "main window shown" message reaches standard error.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvanel.debug=true"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());

    QTextStream out(stdout);
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(QUORVANEL_BINARY), {});
        QByteArray err;
        qint64 shown = -1;
        // Polls in 5 ms steps for up to 10 s; shown stays -1 if the message never appears, and
        // that run is left out of the median.
        while (timer.elapsed() < 10000 && shown < 0) {
            process.waitForReadyRead(5);
            err += process.readAllStandardError();
            if (err.contains("main window shown"))
                shown = timer.elapsed();
        }
        // SIGTERM first, then up to 5 s for the child to finish, before the next run starts.
        testsupport::SignalChild(process, SIGTERM);
        process.waitForFinished(5000);
        out << "run " << i + 1 << ": " << shown << " ms\n";
        if (shown >= 0)
            times.push_back(shown);
    }
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    // times.size() / 2 picks the upper middle for an even count; for example, with 4 times it
    // takes index 2.
    out << "median: " << times[times.size() / 2] << " ms over " << times.size() << " runs\n";
    return 0;
}
