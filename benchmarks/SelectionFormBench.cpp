// Selecting a registration in a preview of the demo database: from the list's change notification
// to both pictures set (the labels, the checkpoint photo from the table and the employee photo).
// The database comes from QUORVANEL_BENCH_HOST, QUORVANEL_BENCH_PORT and QUORVANEL_BENCH_DB; by default it
// is the demo's holmbrak_demo on the demo's port (scripts/run-demo.sh creates it and keeps its port in
// demo-data/port).
#include "PreviewBench.h"

#include "app/QuorvanelApp.h"
#include "browser/C_PreviewForm.h"
#include "browser/controls/CStaticPic.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/ListNotify.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

browser::C_PreviewForm* g_form = nullptr;
int g_row = -1;

// The port the demo's cluster listens on; the demo's first choice while it has none.
QString DemoPort()
{
    QFile file(QStringLiteral(QUORVANEL_DEMO_DATA "/port"));
    const QByteArray port = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    return port.isEmpty() ? QStringLiteral("55433") : QString::fromLatin1(port);
}

void PrintHelp()
{
    std::printf(
        "selection_form_bench: selecting a registration with both photos in a preview of the demo database.\n"
        "The database: QUORVANEL_BENCH_HOST (default 127.0.0.1), QUORVANEL_BENCH_PORT (default the demo's port:\n"
        "%s, which scripts/run-demo.sh keeps in %s/port) and QUORVANEL_BENCH_DB (default\n"
        "holmbrak_demo); scripts/run-demo.sh creates it.\n\n",
        qPrintable(DemoPort()), QUORVANEL_DEMO_DATA);
    benchmark::PrintDefaultHelp();
}

void Select(int row)
{
    const platform::framework::NMLISTVIEW nm{row, platform::framework::LVIS_SELECTED, 0};
    long result = 1;
    g_form->OnItemChangedList(&nm, &result);
}

// The first registration of a person whose checkpoint photo is in the table.
int FindRowWithPhotos()
{
    for (int row = 0; row < int(g_form->m_rows.size()); ++row) {
        const browser::RowData& data = g_form->m_rows.at(row);
        if (data.m_strEvent == QLatin1String("15") || data.m_strName == QLatin1String("--"))
            continue;
        Select(row);
        if (g_form->m_picSnapshot->m_img.GetWidth() == 640 && g_form->m_picEmployee->m_img.IsValid())
            return row;
    }
    return -1;
}

void BM_SelectRowWithTwoPhotos(benchmark::State& state)
{
    for (auto _ : state)
        Select(g_row);
    state.counters["snapshot w"] = g_form->m_picSnapshot->m_img.GetWidth();
    state.counters["employee w"] = g_form->m_picEmployee->m_img.GetWidth();
}
BENCHMARK(BM_SelectRowWithTwoPhotos)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The arguments first: --help needs no database.
    benchmark::Initialize(&argc, argv, PrintHelp);
    QTemporaryDir config;
    benchsupport::UseTemporarySettings(config);
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchsupport::SetUpApplication();
    theApp.m_nPhotoStorage = 1;
    using benchsupport::Env;
    const QString host = Env("QUORVANEL_BENCH_HOST", "127.0.0.1");
    const QString port =
        qEnvironmentVariableIsEmpty("QUORVANEL_BENCH_PORT") ? DemoPort() : qEnvironmentVariable("QUORVANEL_BENCH_PORT");
    const QString database = Env("QUORVANEL_BENCH_DB", "holmbrak_demo");
    theApp.m_strConnection =
        QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User ID=postgres").arg(host, port, database);
    if (!theApp.m_db.Open(theApp.m_strConnection)) {
        std::fprintf(stderr,
                     "cannot open the demo database %s on %s:%s (scripts/run-demo.sh creates and starts it; "
                     "QUORVANEL_BENCH_HOST, _PORT and _DB name another): %s\n",
                     qPrintable(database), qPrintable(host), qPrintable(port), qPrintable(theApp.m_db.GetLastError()));
        return 1;
    }

    // Yesterday, the whole day: the demo keeps a checkpoint photo for every camera read of it.
    const QDate day = QDate::currentDate().addDays(-1);
    benchsupport::WriteDateRange(day, day);
    benchsupport::PreviewWindow window;
    g_form = window.form();
    if (!g_form) {
        std::fprintf(stderr, "no preview\n");
        return 1;
    }
    g_form->OnRefresh();
    g_row = FindRowWithPhotos();
    if (g_row < 0) {
        std::fprintf(stderr, "no registration with both photos among %d rows\n", int(g_form->m_rows.size()));
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_form = nullptr;
    return 0;
}
