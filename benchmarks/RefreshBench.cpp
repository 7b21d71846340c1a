// Refresh over the demo database: LoadRegistrations against psql running the same query text.
// The database comes from QUORVANEL_BENCH_HOST, QUORVANEL_BENCH_PORT and QUORVANEL_BENCH_DB.
#include "browser/core/LoadRegistrations.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString env(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QString host() { return env("QUORVANEL_BENCH_HOST", "127.0.0.1"); }
QString port() { return env("QUORVANEL_BENCH_PORT", "5432"); }
QString database() { return env("QUORVANEL_BENCH_DB", "holmbrak_bench"); }

// Every registration of the last 40 days, with the filter's defaults.
QString monthQuery()
{
    const QDate today = QDate::currentDate();
    const QDate first = today.addDays(-40);
    return browser::BuildRegistrationQuery(
        browser::COleDateTime(first.year(), first.month(), first.day(), 0, 0, 0),
        browser::COleDateTime(1899, 12, 30, 0, 0, 0),
        browser::COleDateTime(today.year(), today.month(), today.day(), 0, 0, 0),
        browser::COleDateTime(1899, 12, 30, 23, 59, 0), browser::FilterChoices());
}

struct Figures
{
    std::vector<double> loadSeconds;
    std::vector<double> psqlSeconds;
    std::size_t rows = 0;
    std::size_t memoryBytes = 0;
};
Figures g_figures;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_LoadRegistrations(benchmark::State& state)
{
    platform::db::CADODatabase db;
    const QString connection = QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User ID=postgres")
                                   .arg(host(), port(), database());
    if (!db.Open(connection)) {
        state.SkipWithError(qPrintable(db.GetLastError()));
        return;
    }
    const QString query = monthQuery();
    for (auto _ : state) {
        browser::RowStore rows;
        QElapsedTimer timer;
        timer.start();
        if (!browser::LoadRegistrations(db, query, QStringLiteral("Ručno"), rows)) {
            state.SkipWithError("the query failed");
            return;
        }
        g_figures.loadSeconds.push_back(timer.nsecsElapsed() / 1e9);
        g_figures.rows = rows.size();
        g_figures.memoryBytes = rows.memoryBytes();
        state.counters["rows"] = double(rows.size());
        state.counters["bytes/row"] = rows.empty() ? 0.0 : double(rows.memoryBytes()) / double(rows.size());
    }
}

void BM_Psql(benchmark::State& state)
{
    const QStringList arguments = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), host(),
                                   QStringLiteral("-p"), port(), QStringLiteral("-U"), QStringLiteral("postgres"),
                                   QStringLiteral("-d"), database(), QStringLiteral("-c"), monthQuery(),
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

BENCHMARK(BM_LoadRegistrations)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Psql)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double load = median(g_figures.loadSeconds);
    const double psql = median(g_figures.psqlSeconds);
    std::printf("\nrows: %zu\nLoadRegistrations (median): %.3f s\npsql (median): %.3f s\n", g_figures.rows, load, psql);
    if (psql > 0)
        std::printf("ratio LoadRegistrations / psql: %.2f\n", load / psql);
    if (g_figures.rows > 0)
        std::printf("RowStore::memoryBytes() / rows: %.1f bytes\n", double(g_figures.memoryBytes) / double(g_figures.rows));
    return 0;
}
