// The database layer when the link to the server fails, directly (QPSQL) and through psqlODBC, with a
// loopback proxy between the connection and the server and the program's default limits:
//   1. the open under a login that stalls (the proxy freezes after the server's first "ready for query");
//   2. a refresh that fails with a plain SQL error on a connection that then freezes, and the refresh
//      after it, once with the link still frozen and once with it thawed;
//   3. the refresh of three busy days through a link of 250 KB/s against psql running the same query
//      text through the same link at the same rate, alternately;
//   4. the two photo look-ups of a selection (photos in the database), then of a second one, after the
//      network died under a refresh of today's registrations (rows with photos are selected).
// The database is QUORVANEL_BENCH_DB on 127.0.0.1, port QUORVANEL_BENCH_PORT: the proxy forwards to loopback.
#include "PreviewBench.h"
#include "TcpProxy.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/SelectionPhotos.h"
#include "browser/core/LoadRegistrations.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/image/CxImage.h"
#include "platform/resources/ResourceModule.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using platform::db::CADODatabase;
using testsupport::TcpProxy;

QString database()
{
    return benchsupport::Env("QUORVANEL_BENCH_DB", "holmbrak_bench");
}
int serverPort()
{
    return benchsupport::Env("QUORVANEL_BENCH_PORT", "5432").toInt();
}

constexpr std::int64_t kThrottledRate = 250 * 1000; // bytes a second

struct Options
{
    std::set<int> figures{1, 2, 3, 4};
    std::vector<bool> drivers{false, true}; // odbc?
    int repetitions = 3;
    int throttledRepetitions = 3;
};

struct Driver
{
    bool odbc;
    const char* name() const { return odbc ? "psqlODBC" : "QPSQL"; }
    QString connection(int port) const
    {
        return odbc ? QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=postgres")
                          .arg(port)
                          .arg(database())
                    : QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=%2;User ID=postgres")
                          .arg(port)
                          .arg(database());
    }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString samples(const std::vector<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value, 'f', 3);
    return texts.join(QLatin1String(", "));
}

void line(const char* format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The three whole days up to yesterday, with the filter's defaults: about 100,000 of the million.
QString busyQuery()
{
    const QDate last = QDate::currentDate().addDays(-1);
    const QDate first = last.addDays(-2);
    return browser::BuildRegistrationQuery(browser::COleDateTime(first.year(), first.month(), first.day(), 0, 0, 0),
                                           browser::COleDateTime(1899, 12, 30, 0, 0, 0),
                                           browser::COleDateTime(last.year(), last.month(), last.day(), 0, 0, 0),
                                           browser::COleDateTime(1899, 12, 30, 23, 59, 0), browser::FilterChoices());
}

// Today's registrations: the checkpoint photos are of the last minutes before the database was filled.
QString todayQuery()
{
    const QDate today = QDate::currentDate();
    const browser::COleDateTime day(today.year(), today.month(), today.day(), 0, 0, 0);
    return browser::BuildRegistrationQuery(day, browser::COleDateTime(1899, 12, 30, 0, 0, 0), day,
                                           browser::COleDateTime(1899, 12, 30, 23, 59, 0), browser::FilterChoices());
}

// A refresh whose statement the server refuses: a plain SQL error, the connection stays sound.
QString failingQuery()
{
    return QStringLiteral("SELECT * FROM tblRegNoSuchTable");
}

QString manualText()
{
    return platform::resources::LoadStringRes(ids::IDS_MANUAL);
}

// The refresh of the first database mode, as the window makes it; the rows it listed, -1 when it failed.
long long refresh(CADODatabase& db, const QString& query, browser::RowStore& rows)
{
    return browser::LoadRegistrations(db, query, manualText(), rows) ? (long long)rows.size() : -1;
}

QString lastError(const CADODatabase& db)
{
    QString text = db.GetLastError().simplified();
    if (text.size() > 160)
        text = text.left(157) + QLatin1String("...");
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

// 1. Seconds until Open gives up on a login after which the server says nothing more.
void stalledLogin(const Driver& driver, const Options& options)
{
    line("\n== 1. Stalled login, %s (connection limit %ld s)\n", driver.name(), CADODatabase::DefaultConnectionTimeout);
    std::vector<double> times;
    for (int run = 0; run < options.repetitions; ++run) {
        auto proxy = std::make_unique<TcpProxy>(serverPort());
        proxy->setStallAfterLogin(true);
        auto db = std::make_unique<CADODatabase>();
        QElapsedTimer timer;
        timer.start();
        const bool opened = db->Open(driver.connection(proxy->port()));
        times.push_back(seconds(timer));
        line("  run %d: Open returned %s after %.3f s; error: %s\n", run + 1, opened ? "true" : "false", times.back(),
             qPrintable(lastError(*db)));
        // The proxy goes first: its end closes the sockets that the connection's thread may still wait on.
        proxy.reset();
        db.reset();
    }
    const double middle = median(times);
    line("  median: %.3f s; ratio to the connection limit: %.2f  [%s]\n", middle,
         middle / double(CADODatabase::DefaultConnectionTimeout), qPrintable(samples(times)));
}

// 2. A refresh that fails with a plain SQL error, after which the link freezes on that connection; then
// the next refresh, with the link still frozen or thawed first.
void afterPlainError(const Driver& driver, const Options& options)
{
    line("\n== 2. Refresh after a plain SQL error with the link then frozen, %s (command limit %ld s)\n", driver.name(),
         CADODatabase::DefaultCommandTimeout);
    for (const bool thaw : {false, true}) {
        line(" -- next refresh %s\n", thaw ? "after the proxy is thawed" : "with the link still frozen");
        std::vector<double> failing;
        std::vector<double> next;
        for (int run = 0; run < options.repetitions; ++run) {
            auto proxy = std::make_unique<TcpProxy>(serverPort());
            auto db = std::make_unique<CADODatabase>();
            if (!db->Open(driver.connection(proxy->port()))) {
                line("  run %d: no connection: %s\n", run + 1, qPrintable(lastError(*db)));
                return;
            }
            browser::RowStore rows;
            proxy->setFreezeAfterError(true);
            QElapsedTimer timer;
            timer.start();
            const long long failed = refresh(*db, failingQuery(), rows);
            failing.push_back(seconds(timer));
            line("  run %d: failing refresh returned after %.3f s (%s; open: %s); error: %s\n", run + 1, failing.back(),
                 failed < 0 ? "failed" : "listed rows", db->IsOpen() ? "yes" : "no", qPrintable(lastError(*db)));
            if (thaw) {
                proxy->setFreezeAfterError(false);
                proxy->thaw();
            }
            const std::int64_t bytesBefore = proxy->serverBytes();
            timer.start();
            const long long listed = refresh(*db, busyQuery(), rows);
            next.push_back(seconds(timer));
            line("         next refresh returned after %.3f s: %lld rows (%.1f MB from the server; open: %s); "
                 "error: %s\n",
                 next.back(), listed, double(proxy->serverBytes() - bytesBefore) / 1e6, db->IsOpen() ? "yes" : "no",
                 listed < 0 ? qPrintable(lastError(*db)) : "(none)");
            // A next refresh that failed set the connection aside: the one after it opens anew.
            if (listed < 0) {
                timer.start();
                const long long again = refresh(*db, busyQuery(), rows);
                line("         the refresh after it returned after %.3f s: %lld rows (open: %s)\n", seconds(timer),
                     again, db->IsOpen() ? "yes" : "no");
            }
            proxy.reset();
            db.reset();
        }
        line("  median: failing refresh %.3f s, next refresh %.3f s; ratios to the command limit: %.2f, %.2f\n"
             "  [failing: %s] [next: %s]\n",
             median(failing), median(next), median(failing) / double(CADODatabase::DefaultCommandTimeout),
             median(next) / double(CADODatabase::DefaultCommandTimeout), qPrintable(samples(failing)),
             qPrintable(samples(next)));
    }
}

// psql through the proxy with the query text; seconds, or a negative value when it failed.
double runPsql(int port, const QString& query)
{
    const QStringList arguments = {QStringLiteral("-X"), QStringLiteral("-At"),
                                   QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                                   QStringLiteral("-p"), QString::number(port),
                                   QStringLiteral("-U"), QStringLiteral("postgres"),
                                   QStringLiteral("-d"), database(),
                                   QStringLiteral("-c"), query,
                                   QStringLiteral("-o"), QStringLiteral("/dev/null")};
    QElapsedTimer timer;
    timer.start();
    QProcess psql;
    psql.start(QStringLiteral("psql"), arguments);
    if (!psql.waitForFinished(-1) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        std::fprintf(stderr, "psql: %s\n", psql.readAllStandardError().constData());
        return -1;
    }
    return seconds(timer);
}

// 3. The refresh of the busy days through 250 KB/s against psql through the same link, alternately.
void throttledRefresh(const Driver& driver, const Options& options)
{
    line("\n== 3. Refresh through %lld KB/s, %s, against psql -X -At through the same link\n",
         (long long)(kThrottledRate / 1000), driver.name());
    TcpProxy proxy(serverPort());
    CADODatabase db;
    if (!db.Open(driver.connection(proxy.port()))) {
        line("  no connection: %s\n", qPrintable(lastError(db)));
        return;
    }
    const QString query = busyQuery();
    browser::RowStore rows;
    std::vector<double> program;
    std::vector<double> psql;
    for (int run = 0; run < options.throttledRepetitions; ++run) {
        // Each run starts the link's allowance afresh, so that an idle connection carries no burst.
        proxy.setServerBytesPerSecond(kThrottledRate);
        std::int64_t before = proxy.serverBytes();
        QElapsedTimer timer;
        timer.start();
        const long long listed = refresh(db, query, rows);
        const double refreshSeconds = seconds(timer);
        const double refreshBytes = double(proxy.serverBytes() - before);
        if (listed < 0) {
            line("  run %d: the refresh failed after %.3f s: %s\n", run + 1, refreshSeconds, qPrintable(lastError(db)));
            return;
        }
        program.push_back(refreshSeconds);
        rows.clear();

        proxy.setServerBytesPerSecond(kThrottledRate);
        before = proxy.serverBytes();
        const double psqlSeconds = runPsql(proxy.port(), query);
        const double psqlBytes = double(proxy.serverBytes() - before);
        if (psqlSeconds < 0)
            return;
        psql.push_back(psqlSeconds);
        line("  run %d: refresh %.3f s (%lld rows, %.2f MB from the server); psql %.3f s (%.2f MB)\n", run + 1,
             refreshSeconds, listed, refreshBytes / 1e6, psqlSeconds, psqlBytes / 1e6);
    }
    proxy.setServerBytesPerSecond(0);
    const double a = median(program);
    const double b = median(psql);
    line("  median: refresh %.3f s, psql %.3f s; ratio program / psql: %.3f  [refresh: %s] [psql: %s]\n", a, b,
         b > 0 ? a / b : 0.0, qPrintable(samples(program)), qPrintable(samples(psql)));
}

// The two look-ups of a selection, as the window makes them with the photos kept in the database; the
// seconds of each, and the placeholder each chose (0: a photo).
struct Selection
{
    double snapshot = 0;
    double employee = 0;
    int snapshotPlaceholder = 0;
    int employeePlaceholder = 0;
    double total() const { return snapshot + employee; }
};

Selection select(CADODatabase& db, const browser::RowData& row)
{
    Selection result;
    QElapsedTimer timer;
    timer.start();
    {
        platform::image::CxImage image;
        platform::db::CADORecordset rs(&db);
        result.snapshotPlaceholder = browser::LoadCheckpointPhotoFromTable(rs, row, image);
    }
    result.snapshot = seconds(timer);
    timer.start();
    {
        browser::EmployeePhotoSource source; // the first database mode, photos in the personnel table
        platform::image::CxImage image;
        platform::db::CADORecordset rs(&db);
        result.employeePlaceholder = browser::LoadEmployeePhoto(rs, row, source, image);
    }
    result.employee = seconds(timer);
    return result;
}

const char* employeeShown(int placeholder)
{
    switch (placeholder) {
    case 0:
        return "photo";
    case ids::IDB_UNKNOWN_PERSON:
        return "unknown person";
    case ids::IDB_TERMINAL:
        return "terminal";
    default:
        return "no photo";
    }
}

void printSelection(const char* what, const Selection& s)
{
    line("         %s: %.3f s (checkpoint photo %.3f s -> %s, employee photo %.3f s -> %s)\n", what, s.total(),
         s.snapshot, s.snapshotPlaceholder ? "no photo" : "photo", s.employee, employeeShown(s.employeePlaceholder));
}

// The card and minute ("card|yyyy-MM-dd hh:mm") of each checkpoint photo, read from the server directly.
std::set<QString> checkpointPhotoKeys()
{
    QProcess psql;
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                QStringLiteral("-p"), QString::number(serverPort()), QStringLiteral("-U"), QStringLiteral("postgres"),
                QStringLiteral("-d"), database(), QStringLiteral("-c"),
                QStringLiteral(
                    "select CardNo || '|' || to_char(RegDateTime, 'YYYY-MM-DD HH24:MI') from tblCheckPointImages")});
    psql.waitForFinished(-1);
    std::set<QString> keys;
    for (const QString& key :
         QString::fromUtf8(psql.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        keys.insert(key);
    return keys;
}

// Three listed rows to select, those with both photos first, then those with a checkpoint photo, then any.
std::vector<browser::RowData> rowsToSelect(CADODatabase& db, const browser::RowStore& rows,
                                           const std::set<QString>& photoKeys)
{
    std::vector<browser::RowData> both;
    std::vector<browser::RowData> checkpoint;
    for (std::size_t i = 0; i < rows.size() && both.size() < 3; ++i) {
        const browser::RowData row = *rows.find(i);
        if (!photoKeys.count(row.m_strCard + QLatin1Char('|') + row.m_strDateTime))
            continue;
        const Selection found = select(db, row);
        if (found.snapshotPlaceholder == 0 && found.employeePlaceholder == 0)
            both.push_back(row);
        else if (found.snapshotPlaceholder == 0)
            checkpoint.push_back(row);
    }
    std::vector<browser::RowData> chosen = both;
    for (std::size_t i = 0; chosen.size() < 3 && i < checkpoint.size(); ++i)
        chosen.push_back(checkpoint[i]);
    for (std::size_t i = 0; chosen.size() < 3 && i < rows.size(); ++i)
        chosen.push_back(*rows.find(i));
    return chosen;
}

// 4. The photos of a selection after the network died under a listed refresh, then of a second one.
void deadNetworkSelection(const Driver& driver, const Options& options)
{
    line("\n== 4. Selection on a dead network, %s (command limit %ld s)\n", driver.name(),
         CADODatabase::DefaultCommandTimeout);
    std::vector<double> healthy;
    std::vector<double> first;
    std::vector<double> second;
    const std::set<QString> photoKeys = checkpointPhotoKeys();
    for (int run = 0; run < options.repetitions; ++run) {
        auto proxy = std::make_unique<TcpProxy>(serverPort());
        auto db = std::make_unique<CADODatabase>();
        if (!db->Open(driver.connection(proxy->port()))) {
            line("  run %d: no connection: %s\n", run + 1, qPrintable(lastError(*db)));
            return;
        }
        browser::RowStore rows;
        const long long listed = refresh(*db, todayQuery(), rows);
        if (listed < 3) {
            line("  run %d: the refresh listed %lld rows: %s\n", run + 1, listed, qPrintable(lastError(*db)));
            return;
        }
        const std::vector<browser::RowData> chosen = rowsToSelect(*db, rows, photoKeys);
        line("  run %d: the refresh of today listed %lld rows\n", run + 1, listed);
        // One selection while the network is sound, for the scale.
        const Selection sound = select(*db, chosen[0]);
        healthy.push_back(sound.total());
        printSelection("sound selection", sound);

        proxy->die();
        const Selection dead1 = select(*db, chosen[1]);
        first.push_back(dead1.total());
        printSelection("first selection after die()", dead1);
        const Selection dead2 = select(*db, chosen[2]);
        second.push_back(dead2.total());
        printSelection("second selection", dead2);
        line("         open: %s; error: %s\n", db->IsOpen() ? "yes" : "no", qPrintable(lastError(*db)));
        proxy.reset();
        db.reset();
    }
    line("  median: sound %.3f s; first after die() %.3f s, second %.3f s; ratios to the command limit: %.2f, %.2f\n"
         "  [sound: %s] [first: %s] [second: %s]\n",
         median(healthy), median(first), median(second), median(first) / double(CADODatabase::DefaultCommandTimeout),
         median(second) / double(CADODatabase::DefaultCommandTimeout), qPrintable(samples(healthy)),
         qPrintable(samples(first)), qPrintable(samples(second)));
}

void usage()
{
    std::printf("usage: link_fault_bench [--figures=1,2,3,4] [--drivers=qpsql,odbc] [--repetitions=N]\n"
                "                        [--throttled-repetitions=N]\n"
                "  1 the open under a stalled login, 2 the refresh after a plain SQL error on a link that then\n"
                "  freezes, 3 the refresh through 250 KB/s against psql, 4 the selection on a dead network.\n"
                "  Repetitions default to 3. The database: QUORVANEL_BENCH_PORT (127.0.0.1) and QUORVANEL_BENCH_DB.\n");
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString value = argument.section(QLatin1Char('='), 1);
        if (argument.startsWith(QLatin1String("--figures="))) {
            options.figures.clear();
            for (const QString& figure : value.split(QLatin1Char(',')))
                options.figures.insert(figure.toInt());
        } else if (argument.startsWith(QLatin1String("--drivers="))) {
            options.drivers.clear();
            for (const QString& name : value.split(QLatin1Char(',')))
                options.drivers.push_back(name == QLatin1String("odbc"));
        } else if (argument.startsWith(QLatin1String("--repetitions="))) {
            options.repetitions = std::max(1, value.toInt());
        } else if (argument.startsWith(QLatin1String("--throttled-repetitions="))) {
            options.throttledRepetitions = std::max(1, value.toInt());
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        usage();
        return argc > 1 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    QTemporaryDir config;
    benchsupport::UseTemporarySettings(config);
    QApplication app(argc, argv);
    benchsupport::SetUpApplication();
    // The layer's failure texts are printed with each figure.
    CADODatabase::SetErrorReporter([](const QString&) {});

    using Figure = void (*)(const Driver&, const Options&);
    const Figure figures[] = {stalledLogin, afterPlainError, throttledRefresh, deadNetworkSelection};
    for (int figure = 1; figure <= 4; ++figure) {
        if (!options->figures.count(figure))
            continue;
        for (const bool odbc : options->drivers)
            figures[figure - 1](Driver{odbc}, *options);
    }
    return 0;
}
