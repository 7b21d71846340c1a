// Opening the computer-browse dialog: over a fake network of 50 workgroups with 40 servers each (half
// of them without an address), and over networks that never answer.
#include "cameras/CD_BrowseComputers.h"

#include "FakeNetwork.h"
#include "platform/framework/CListBox.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace fakenet;

namespace {

FakeNetwork* g_net = nullptr;

struct Forward final : NetworkBrowser
{
    EnumResult Enumerate(Scope s, const NetResource* p, Deadline d) override { return g_net->Enumerate(s, p, d); }
    std::optional<quint32> LookupIPv4(const QString& h, Deadline d) override { return g_net->LookupIPv4(h, d); }
};

FakeNetwork largeNetwork()
{
    FakeNetwork net;
    for (int w = 0; w < 50; ++w) {
        const QString group = QStringLiteral("RADNA-GRUPA-%1").arg(w);
        net.at(FakeNetwork::kTop).entries.push_back(workgroup(group));
        for (int s = 0; s < 40; ++s) {
            const QString name = QStringLiteral("KAPIJA-%1-%2").arg(w).arg(s);
            net.at(group).entries.push_back(server(name));
            if (s % 2 == 0)
                net.hosts.insert(name, static_cast<quint32>(w * 40 + s + 1));
        }
    }
    return net;
}

FakeNetwork silentNetwork()
{
    FakeNetwork net;
    net.at(FakeNetwork::kTop).silent = true;
    return net;
}

FakeNetwork silentWorkgroups()
{
    FakeNetwork net;
    for (int w = 0; w < 50; ++w) {
        const QString group = QStringLiteral("RADNA-GRUPA-%1").arg(w);
        net.at(FakeNetwork::kTop).entries.push_back(workgroup(group));
        net.at(group).silent = true;
    }
    return net;
}

// The time from construction to the dialog standing open with its list.
void openDialog(benchmark::State& state, FakeNetwork (*make)(), int expected)
{
    FakeNetwork net = make();
    g_net = &net;
    for (auto _ : state) {
        net.opened.clear();
        CD_BrowseComputers dlg;
        int count = -1;
        QTimer::singleShot(0, &dlg, [&] {
            count = dlg.m_listComputers->GetCount();
            dlg.EndDialog(2);
        });
        dlg.DoModal();
        if (count != expected)
            state.SkipWithError("unexpected number of computers");
    }
    g_net = nullptr;
}

void BM_OpenOver50x40(benchmark::State& state) { openDialog(state, largeNetwork, 1000); }
void BM_OpenOverSilentNetwork(benchmark::State& state) { openDialog(state, silentNetwork, 0); }
void BM_OpenOverSilentWorkgroups(benchmark::State& state) { openDialog(state, silentWorkgroups, 0); }

BENCHMARK(BM_OpenOver50x40)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenOverSilentNetwork)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenOverSilentWorkgroups)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::netenum::SetNetworkBrowserFactoryForTesting([] { return std::make_unique<Forward>(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
