// demo-db: fills a database created with schema.sql with demo data, or writes the program's settings.
#include "DemoGenerator.h"
#include "DemoWriter.h"
#include "SettingsWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Messages go to standard error, one per line, each prefixed with the program's name.
void say(const QString& text)
{
    std::fprintf(stderr, "demo-db: %s\n", qPrintable(text));
}

// The value is used only when the option is set, parses as an int and is not negative; otherwise
// the caller's default stands, so "--days -3" or "--days abc" keeps options.days.
int intOption(const QCommandLineParser& parser, const QString& name, int fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

bool runPsql(const QCommandLineParser& parser, const QString& script)
{
    // -X skips the user's startup file, ON_ERROR_STOP=1 makes psql quit with a non-zero code at
    // the first failing statement, and --single-transaction runs the whole script as one
    // transaction, so a failure rolls back every insert.
    QStringList arguments = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction")};
    // Connection options are passed on only when given; otherwise psql uses its own defaults and
    // environment.
    for (const char* name : {"host", "port", "user", "dbname"}) {
        const QString key = QString::fromLatin1(name);
        if (parser.isSet(key))
            arguments << QStringLiteral("--") + key + QLatin1Char('=') + parser.value(key);
    }
    arguments << QStringLiteral("-f") << script;
    QProcess psql;
    // psql's output and errors go straight to this program's own standard output and error.
    psql.setProcessChannelMode(QProcess::ForwardedChannels);
    psql.start(parser.value(QStringLiteral("psql")), arguments);
    if (!psql.waitForStarted()) {
        say(QStringLiteral("cannot start %1: %2").arg(parser.value(QStringLiteral("psql")), psql.errorString()));
        return false;
    }
    // -1 waits with no time limit, so a long load is never cut off.
    psql.waitForFinished(-1);
    // A crash counts as a failure even if the exit code reads 0.
    return psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
}

int fill(const QCommandLineParser& parser)
{
    // Each count starts at its DemoOptions default and is replaced only by a valid option value.
    DemoOptions options;
    options.registrations = intOption(parser, QStringLiteral("registrations"), options.registrations);
    options.employees = intOption(parser, QStringLiteral("employees"), options.employees);
    options.employeePhotos = intOption(parser, QStringLiteral("employee-photos"), options.employeePhotos);
    options.checkpointPhotos = intOption(parser, QStringLiteral("checkpoint-photos"), options.checkpointPhotos);
    options.days = intOption(parser, QStringLiteral("days"), options.days);
    // The seed goes through the same non-negative int parsing and is then converted to the
    // unsigned field.
    options.seed = static_cast<quint32>(intOption(parser, QStringLiteral("seed"), int(options.seed)));

    QElapsedTimer timer;
    timer.start();
    const DemoData data = DemoGenerator(options).generate();
    say(QStringLiteral("%1 employees, %2 registrations, %3 checkpoint photos generated in %4 ms")
            .arg(data.employees.size())
            .arg(data.registrations.size())
            .arg(data.checkpointPhotos.size())
            .arg(timer.elapsed()));

    // The photo folder is written before either script path, so it exists even when the script is
    // only saved to a file.
    if (parser.isSet(QStringLiteral("photos"))) {
        QString error;
        if (!DemoWriter::writePhotoFolder(data, parser.value(QStringLiteral("photos")), &error)) {
            say(QStringLiteral("cannot write the photo folder: %1").arg(error));
            return 1;
        }
    }

    // With --script the load script is saved and psql is not run; the function returns here.
    if (parser.isSet(QStringLiteral("script"))) {
        QFile file(parser.value(QStringLiteral("script")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !DemoWriter::writeScript(data, &file)) {
            say(QStringLiteral("cannot write %1").arg(file.fileName()));
            return 1;
        }
        return 0;
    }

    // XXXXXX is replaced with a unique name; the file is removed when script goes out of scope at
    // return, after psql has read it.
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/demo-db-XXXXXX.sql"));
    // flush writes the buffered text to disk before psql opens the file by name while it is still
    // open here.
    if (!script.open() || !DemoWriter::writeScript(data, &script) || !script.flush()) {
        say(QStringLiteral("cannot write the load script"));
        return 1;
    }
    // Restarted so the reported time covers only the psql run.
    timer.restart();
    if (!runPsql(parser, script.fileName())) {
        say(QStringLiteral("psql failed; the database is left unchanged"));
        return 1;
    }
    say(QStringLiteral("loaded in %1 ms").arg(timer.elapsed()));
    return 0;
}

int settings(const QCommandLineParser& parser)
{
    bool ok = false;
    // toInt on an unset option fails, so ok is false and the usage message follows; only 0 and 1
    // are accepted.
    const int storage = parser.value(QStringLiteral("photo-storage")).toInt(&ok);
    if (!parser.isSet(QStringLiteral("connection")) || !parser.isSet(QStringLiteral("photo-folder")) || !ok
        || (storage != 0 && storage != 1)) {
        say(QStringLiteral("settings needs --connection, --photo-folder and --photo-storage 0 or 1"));
        // Exit code 2 marks a usage error, as with showHelp(2) in main.
        return 2;
    }
    // Made absolute so the stored folder does not depend on the directory the tool was run from.
    const QString folder = QDir(parser.value(QStringLiteral("photo-folder"))).absolutePath();
    // The last argument says whether an existing connection string may be replaced.
    switch (SettingsWriter::write(parser.value(QStringLiteral("connection")), folder, storage,
                                  parser.isSet(QStringLiteral("reset")))) {
    case SettingsWriter::Result::Written:
        say(QStringLiteral("settings written"));
        return 0;
    case SettingsWriter::Result::Kept:
        say(QStringLiteral("the existing connection string is kept (use --reset to replace it)"));
        return 0;
    // Failed leaves the switch and reaches the shared error message below.
    case SettingsWriter::Result::Failed:
        break;
    }
    say(QStringLiteral("cannot write the settings"));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Photos are painted off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text has to be painted into images, which needs a QGuiApplication; the offscreen platform
    // set above lets it start without a display.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("demo-db fill: loads demo data into a database created with schema.sql (through psql).\n"
                       "demo-db settings: points the program's settings at a database."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("fill or settings"));
    parser.addOptions({
        {QStringLiteral("host"), QStringLiteral("fill: server host or socket folder"), QStringLiteral("host")},
        {QStringLiteral("port"), QStringLiteral("fill: server port"), QStringLiteral("port")},
        {QStringLiteral("user"), QStringLiteral("fill: database user"), QStringLiteral("user")},
        {QStringLiteral("dbname"), QStringLiteral("fill: database name"), QStringLiteral("name")},
        {QStringLiteral("psql"), QStringLiteral("fill: the psql program"), QStringLiteral("path"),
         QStringLiteral("psql")},
        {QStringLiteral("photos"), QStringLiteral("fill: photo folder for the checkpoint photos"),
         QStringLiteral("folder")},
        {QStringLiteral("script"), QStringLiteral("fill: write the load script here instead of running psql"),
         QStringLiteral("file")},
        {QStringLiteral("registrations"), QStringLiteral("fill: number of registrations"), QStringLiteral("n")},
        {QStringLiteral("employees"), QStringLiteral("fill: number of employees"), QStringLiteral("n")},
        {QStringLiteral("employee-photos"), QStringLiteral("fill: portraits for at most this many employees"),
         QStringLiteral("n")},
        {QStringLiteral("checkpoint-photos"),
         QStringLiteral("fill: at most this many checkpoint photos, the latest (default: every camera read's)"),
         QStringLiteral("n")},
        {QStringLiteral("days"), QStringLiteral("fill: days before today that the registrations cover"),
         QStringLiteral("n")},
        {QStringLiteral("seed"), QStringLiteral("fill: random seed"), QStringLiteral("n")},
        {QStringLiteral("connection"), QStringLiteral("settings: the connection string"), QStringLiteral("text")},
        {QStringLiteral("photo-folder"), QStringLiteral("settings: the photo folder"), QStringLiteral("folder")},
        {QStringLiteral("photo-storage"), QStringLiteral("settings: 1 photos in the database, 0 in the folder"),
         QStringLiteral("n")},
        {QStringLiteral("reset"), QStringLiteral("settings: replace an existing connection string")},
    });
    // process handles --help itself and ends the program on unknown options, before any command
    // runs.
    parser.process(app);

    // value(0) gives an empty string when no command is given, which falls through to the help.
    const QString command = parser.positionalArguments().value(0);
    if (command == QLatin1String("fill"))
        return fill(parser);
    if (command == QLatin1String("settings"))
        return settings(parser);
    // showHelp prints the usage and exits with code 2, so it does not return.
    parser.showHelp(2);
}
