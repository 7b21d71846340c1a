// Opening the user database mapping dialog on a large catalogue, and choosing a table in it.
// The database is given by QUORVANEL_BENCH_HOST, _PORT and _DB (see run-userdb-bench.sh).
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/dialogs/CD_UserDatabase.h"
#include "platform/db/ADORecordset.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

using browser::CD_UserDatabase;

namespace {

// The dialog's opening: its connection, the tables rowset, the table list, the first table's
// columns and first row.
void BM_OpenDialog(benchmark::State& state)
{
    for (auto _ : state) {
        CD_UserDatabase dialog;
        dialog.Create();
        benchmark::DoNotOptimize(dialog.m_cbTable->count());
        state.PauseTiming();
        if (dialog.m_cbTable->count() < 2000)
            state.SkipWithError("the table list is not full");
        dialog.EndDialog(2);
        dialog.OnDestroy();
        state.ResumeTiming();
    }
}

// Choosing a table: the restricted columns rowset, the seven lists, SELECT * and the previews.
void BM_ChooseTable(benchmark::State& state)
{
    CD_UserDatabase dialog;
    dialog.Create();
    int index = 0;
    for (auto _ : state) {
        index = (index + 997) % dialog.m_cbTable->count();
        dialog.m_cbTable->setCurrentIndex(index);
        benchmark::DoNotOptimize(dialog.m_cbName->count());
    }
    if (dialog.m_cbName->count() != 40)
        state.SkipWithError("the column lists are not full");
    dialog.OnDestroy();
}

// The catalogue reads alone, to set beside psql's.
void BM_TablesRowset(benchmark::State& state)
{
    platform::db::CADORecordset rs(&theApp.m_db);
    for (auto _ : state) {
        rs.OpenSchema(platform::db::CADORecordset::schemaTables);
        benchmark::DoNotOptimize(rs.GetRecordCount());
    }
}

void BM_ColumnsRowsetOfOneTable(benchmark::State& state)
{
    platform::db::CADORecordset rs(&theApp.m_db);
    for (auto _ : state) {
        rs.OpenSchema(platform::db::CADORecordset::schemaColumns, QStringLiteral("Tabela 1234"));
        benchmark::DoNotOptimize(rs.GetRecordCount());
    }
}

} // namespace

BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChooseTable)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TablesRowset)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ColumnsRowsetOfOneTable)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The arguments first: --help needs no database.
    ::benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
    theApp.m_strConnection = QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User ID=postgres")
                                 .arg(qEnvironmentVariable("QUORVANEL_BENCH_HOST", QStringLiteral("127.0.0.1")),
                                      qEnvironmentVariable("QUORVANEL_BENCH_PORT", QStringLiteral("5432")),
                                      qEnvironmentVariable("QUORVANEL_BENCH_DB", QStringLiteral("userdb_bench")));
    if (!theApp.m_db.Open(theApp.m_strConnection)) {
        fprintf(stderr, "cannot open the database: %s\n", qPrintable(theApp.m_db.GetLastError()));
        return 1;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
