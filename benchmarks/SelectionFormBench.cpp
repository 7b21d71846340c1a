// Selecting a registration in a preview of the demo database: from the list's change notification
// to both pictures set (the labels, the checkpoint photo from the table and the employee photo).
// The database comes from QUORVANEL_BENCH_HOST, QUORVANEL_BENCH_PORT and QUORVANEL_BENCH_DB
// (the demo's holmbrak_demo by default; scripts/run-demo.sh creates it).
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "browser/controls/CStaticPic.h"
#include "browser/C_PreviewForm.h"
#include "platform/framework/ListNotify.h"
#include "browser/PreviewTemplate.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CListCtrl.h"
#include "platform/oleauto/OleDateTime.h"
#include "ResourceIds.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString env(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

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
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    theApp.SetRegistryKey(QLatin1String(settings::kRegistryKey));
    g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
    theApp.m_fontMenuBold = QApplication::font("QMenu");
    theApp.m_fontMenuBold.setWeight(QFont::Bold);
    theApp.m_nPhotoStorage = 1;
    theApp.m_strConnection = QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User ID=postgres")
                                 .arg(env("QUORVANEL_BENCH_HOST", "127.0.0.1"), env("QUORVANEL_BENCH_PORT", "55433"),
                                      env("QUORVANEL_BENCH_DB", "holmbrak_demo"));
    if (!theApp.m_db.Open(theApp.m_strConnection)) {
        std::fprintf(stderr, "cannot open the demo database\n");
        return 1;
    }

    // Yesterday, the whole day: the demo keeps a checkpoint photo for every camera read of it.
    const QDate day = QDate::currentDate().addDays(-1);
    const QString section = QLatin1String(settings::kSection);
    using platform::oleauto::COleDateTime;
    theApp.WriteProfileBinary(section, settings::kDateFrom, COleDateTime(day.year(), day.month(), day.day(), 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kDateTo, COleDateTime(day.year(), day.month(), day.day(), 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kTimeFrom, COleDateTime(1899, 12, 30, 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kTimeTo, COleDateTime(1899, 12, 30, 23, 59, 0).toBytes());

    auto* frame = new platform::framework::CMDIFrameWnd;
    frame->resize(1200, 800);
    theApp.m_pMainWnd = frame;
    platform::framework::CMultiDocTemplate* preview = browser::CreatePreviewTemplate();
    preview->SetMDIFrame(frame);
    frame->show();
    platform::framework::CDocument* doc = preview->OpenDocumentFile();
    g_form = doc && !doc->GetViews().isEmpty() ? qobject_cast<browser::C_PreviewForm*>(doc->GetViews().first()) : nullptr;
    if (!g_form) {
        std::fprintf(stderr, "no preview\n");
        return 1;
    }
    QApplication::processEvents();
    g_form->OnRefresh();
    g_row = FindRowWithPhotos();
    if (g_row < 0) {
        std::fprintf(stderr, "no registration with both photos among %d rows\n", int(g_form->m_rows.size()));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    preview->CloseAllDocuments(false);
    delete preview;
    delete frame;
    theApp.m_pMainWnd = nullptr;
    theApp.m_db.Close();
    return 0;
}
