// The refresh of a preview window ("&Osveži" until the window has answered again: rows, list model
// and view) against psql running the same query text, directly and through ODBC; the one through ODBC
// also against a plain ODBC client that fetches the same query's rows in blocks of wide text.
// The database comes from QUORVANEL_BENCH_HOST, QUORVANEL_BENCH_PORT and QUORVANEL_BENCH_DB.
#include "PlainOdbcClient.h"
#include "PreviewBench.h"

#include "app/QuorvanelApp.h"
#include "browser/C_PreviewForm.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"
#include "platform/framework/CListCtrl.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QString host()
{
    return benchsupport::Env("QUORVANEL_BENCH_HOST", "127.0.0.1");
}
QString port()
{
    return benchsupport::Env("QUORVANEL_BENCH_PORT", "5432");
}
QString database()
{
    return benchsupport::Env("QUORVANEL_BENCH_DB", "holmbrak_bench");
}

// Three whole days of registrations (about 100,000 of the benchmark's million), with the filter's defaults.
QDate lastDay()
{
    return QDate::currentDate().addDays(-1);
}

QString odbcConnection()
{
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=postgres")
        .arg(host(), port(), database());
}

QString monthQuery()
{
    const QDate today = lastDay();
    const QDate first = today.addDays(-2);
    return browser::BuildRegistrationQuery(browser::COleDateTime(first.year(), first.month(), first.day(), 0, 0, 0),
                                           browser::COleDateTime(1899, 12, 30, 0, 0, 0),
                                           browser::COleDateTime(today.year(), today.month(), today.day(), 0, 0, 0),
                                           browser::COleDateTime(1899, 12, 30, 23, 59, 0), browser::FilterChoices());
}

struct Figures
{
    std::vector<double> loadSeconds;
    std::vector<double> odbcSeconds;
    std::vector<double> psqlSeconds;
    std::vector<double> plainOdbcSeconds;
    long long plainOdbcRows = 0;
    std::size_t plainOdbcBlockRows = 0;
    std::size_t rows = 0;
    std::size_t memoryBytes = 0;
    long residentAfter = 0; // bytes kept after the refresh, over the resident size before it
    long residentPeak = 0;  // the peak during it, over the resident size before it
};
Figures g_figures;

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Lets the peak resident size start again from the present one.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

browser::C_PreviewForm* g_form = nullptr;

void loadRegistrations(benchmark::State& state, bool odbc)
{
    platform::db::CADODatabase& db = theApp.m_db;
    const QString connection =
        odbc ? odbcConnection()
             : QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User ID=postgres")
                   .arg(host(), port(), database());
    db.SetCommandTimeout(0);
    if (!db.Open(connection)) {
        state.SkipWithError(qPrintable(db.GetLastError()));
        return;
    }
    for (auto _ : state) {
        g_form->m_list->SetItemCountEx(0);
        g_form->ClearRows();
        QApplication::processEvents();
        // Memory freed by the runs before goes back to the system, so that this run's own shows.
        malloc_trim(0);
        const long before = statusKb("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        g_form->OnRefresh();
        // Until the window answers again: the list lays out and paints its rows.
        QApplication::processEvents();
        const browser::RowStore& rows = g_form->m_rows;
        if (rows.empty()) {
            state.SkipWithError("the query failed");
            return;
        }
        (odbc ? g_figures.odbcSeconds : g_figures.loadSeconds).push_back(timer.nsecsElapsed() / 1e9);
        if (!odbc) {
            g_figures.rows = rows.size();
            g_figures.memoryBytes = rows.memoryBytes();
            g_figures.residentAfter = (statusKb("VmRSS:") - before) * 1024;
            g_figures.residentPeak = (statusKb("VmHWM:") - before) * 1024;
        }
        state.counters["rows"] = double(rows.size());
        state.counters["bytes/row"] = rows.empty() ? 0.0 : double(rows.memoryBytes()) / double(rows.size());
    }
}

void BM_Psql(benchmark::State& state)
{
    const QStringList arguments = {QStringLiteral("-X"), QStringLiteral("-q"),
                                   QStringLiteral("-A"), QStringLiteral("-t"),
                                   QStringLiteral("-h"), host(),
                                   QStringLiteral("-p"), port(),
                                   QStringLiteral("-U"), QStringLiteral("postgres"),
                                   QStringLiteral("-d"), database(),
                                   QStringLiteral("-c"), monthQuery(),
                                   QStringLiteral("-o"), QStringLiteral("/dev/null")};
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess psql;
        psql.start(QStringLiteral("psql"), arguments);
        if (!psql.waitForFinished(-1) || psql.exitCode() != 0) {
            state.SkipWithError("psql failed");
            return;
        }
        g_figures.psqlSeconds.push_back(timer.nsecsElapsed() / 1e9);
    }
}

// The same query through the same driver by a client of the driver manager's API alone; connected
// before the timing, as the window's connection is.
void BM_PlainOdbc(benchmark::State& state)
{
    benchsupport::PlainOdbcClient client;
    if (!client.connect(odbcConnection().toStdU16String())) {
        state.SkipWithError(client.error().c_str());
        return;
    }
    const std::u16string sql = monthQuery().toStdU16String();
    for (auto _ : state) {
        // As before the window's refresh: the memory of the runs before goes back to the system, so that
        // the driver's result set takes fresh pages, as in a client of its own, and not the freed ones.
        malloc_trim(0);
        QElapsedTimer timer;
        timer.start();
        const long long rows = client.fetchAll(sql);
        if (rows <= 0) {
            state.SkipWithError(rows < 0 ? client.error().c_str() : "the query found no rows");
            return;
        }
        g_figures.plainOdbcSeconds.push_back(timer.nsecsElapsed() / 1e9);
        g_figures.plainOdbcRows = rows;
        g_figures.plainOdbcBlockRows = client.blockRows();
        state.counters["rows"] = double(rows);
    }
}

void BM_LoadRegistrations(benchmark::State& state)
{
    loadRegistrations(state, false);
}
void BM_LoadRegistrationsOdbc(benchmark::State& state)
{
    loadRegistrations(state, true);
}

// Alternately, so that a noisy machine weighs on each alike.
BENCHMARK(BM_Psql)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadRegistrations)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadRegistrationsOdbc)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainOdbc)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The arguments first: --help needs no database.
    benchmark::Initialize(&argc, argv);
    QTemporaryDir config;
    benchsupport::UseTemporarySettings(config);
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchsupport::SetUpApplication();
    benchsupport::WriteDateRange(lastDay().addDays(-2), lastDay());
    {
        benchsupport::PreviewWindow window;
        g_form = window.form();
        if (!g_form) {
            std::fprintf(stderr, "no preview\n");
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_form = nullptr;
    }

    const double load = median(g_figures.loadSeconds);
    const double odbc = median(g_figures.odbcSeconds);
    const double psql = median(g_figures.psqlSeconds);
    const double plainOdbc = median(g_figures.plainOdbcSeconds);
    std::printf(
        "\nrows: %zu\nrefresh of the window (median): %.3f s\nthrough ODBC (median): %.3f s\npsql (median): %.3f s\n",
        g_figures.rows, load, odbc, psql);
    if (plainOdbc > 0)
        std::printf("plain ODBC client (median): %.3f s (%lld rows, blocks of %zu)\n", plainOdbc,
                    g_figures.plainOdbcRows, g_figures.plainOdbcBlockRows);
    if (psql > 0)
        std::printf("ratio refresh / psql: %.2f\nratio ODBC / psql: %.2f\n", load / psql, odbc / psql);
    if (plainOdbc > 0 && odbc > 0)
        std::printf("ratio ODBC / plain ODBC client: %.2f\n", odbc / plainOdbc);
    if (g_figures.rows > 0)
        std::printf("resident bytes per row after the refresh: %.1f, at its peak: %.1f\n",
                    double(g_figures.residentAfter) / double(g_figures.rows),
                    double(g_figures.residentPeak) / double(g_figures.rows));
    if (g_figures.rows > 0)
        std::printf("RowStore::memoryBytes() / rows: %.1f bytes\n",
                    double(g_figures.memoryBytes) / double(g_figures.rows));
    return 0;
}
