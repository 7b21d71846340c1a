// Selecting a registration in a preview of the demo database: from the list's change notification
// to both pictures set (the labels, the checkpoint photo from the table and the employee photo).
// The database comes from QUORVANEL_BENCH_HOST, QUORVANEL_BENCH_PORT and QUORVANEL_BENCH_DB
// (the demo's holmbrak_demo by default; scripts/run-demo.sh creates it).
#include "PreviewBench.h"

#include "app/QuorvanelApp.h"
#include "browser/controls/CStaticPic.h"
#include "browser/C_PreviewForm.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/ListNotify.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

browser::C_PreviewForm* g_form = nullptr;
int g_row = -1;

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
    QTemporaryDir config;
    benchsupport::UseTemporarySettings(config);
    QApplication app(argc, argv);
    benchsupport::SetUpApplication();
    theApp.m_nPhotoStorage = 1;
    using benchsupport::Env;
    theApp.m_strConnection = QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User ID=postgres")
                                 .arg(Env("QUORVANEL_BENCH_HOST", "127.0.0.1"), Env("QUORVANEL_BENCH_PORT", "55433"),
                                      Env("QUORVANEL_BENCH_DB", "holmbrak_demo"));
    if (!theApp.m_db.Open(theApp.m_strConnection)) {
        std::fprintf(stderr, "cannot open the demo database\n");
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_form = nullptr;
    return 0;
}
