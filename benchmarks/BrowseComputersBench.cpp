// Opening the computer-browse dialog: over a fake network of 50 workgroups with 40 servers each (half
// of them without an address), over networks that never answer, and over 10 workgroups of 20 servers
// in which 5 names of each take their whole look-up time and do not resolve. The last one is run
// beside a walk that looks names up one after another, as the walk did before, as its anchor; run with
// --benchmark_enable_random_interleaving=true (the default here) so that the two alternate.
#include "cameras/CD_BrowseComputers.h"

#include "FakeNetwork.h"
#include "cameras/core/NetEnum.h"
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

void largeNetwork(FakeNetwork& net)
{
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
}

void silentNetwork(FakeNetwork& net)
{
    net.at(FakeNetwork::kTop).silent = true;
}

void silentWorkgroups(FakeNetwork& net)
{
    for (int w = 0; w < 50; ++w) {
        const QString group = QStringLiteral("RADNA-GRUPA-%1").arg(w);
        net.at(FakeNetwork::kTop).entries.push_back(workgroup(group));
        net.at(group).silent = true;
    }
}

// 10 x 20 servers; in each workgroup the 1st, 5th, 9th, 13th and 17th never answer their look-up.
void slowNames(FakeNetwork& net)
{
    for (int w = 0; w < 10; ++w) {
        const QString group = QStringLiteral("RADNA-GRUPA-%1").arg(w);
        net.at(FakeNetwork::kTop).entries.push_back(workgroup(group));
        for (int s = 0; s < 20; ++s) {
            const QString name = QStringLiteral("KAPIJA-%1-%2").arg(w).arg(s);
            net.at(group).entries.push_back(server(name));
            if (s % 4 == 0)
                net.silentHosts.insert(name);
            else
                net.hosts.insert(name, static_cast<quint32>(w * 20 + s + 1));
        }
    }
}

// The time from construction to the dialog standing open with its list.
void openDialog(benchmark::State& state, void (*make)(FakeNetwork&), int expected)
{
    FakeNetwork net;
    make(net);
    g_net = &net;
    int count = -1;
    for (auto _ : state) {
        net.opened.clear();
        CD_BrowseComputers dlg;
        QTimer::singleShot(0, &dlg, [&] {
            count = dlg.m_listComputers->GetCount();
            dlg.EndDialog(2);
        });
        dlg.DoModal();
        if (count != expected)
            state.SkipWithError("unexpected number of computers");
    }
    state.counters["listed"] = count;
    g_net = nullptr;
}

// The walk as it was: each name looked up in turn, all within the walk's 4 s.
void sequentialWalk(NetworkBrowser& browser, const NetResource* parent, int depth, Deadline end,
                    std::vector<C_NetComputer>& out)
{
    const auto deadline = [&] { return std::min(Clock::now() + std::chrono::milliseconds(2000), end); };
    if (depth >= 4 || Clock::now() >= end)
        return;
    const EnumResult listing = browser.Enumerate(Scope::GlobalNet, parent, deadline());
    for (const NetResource& entry : listing.entries) {
        if (Clock::now() >= end)
            return;
        if (entry.dwDisplayType == RESOURCEDISPLAYTYPE_SERVER) {
            const QString name = StripServerPrefix(entry.strRemoteName);
            if (const std::optional<quint32> address = browser.LookupIPv4(name, deadline()))
                out.push_back(C_NetComputer{*address, name});
        } else if (entry.dwUsage & RESOURCEUSAGE_CONTAINER) {
            sequentialWalk(browser, &entry, depth + 1, end, out);
        }
    }
}

void BM_OpenOver50x40(benchmark::State& state)
{
    openDialog(state, largeNetwork, 1000);
}
void BM_OpenOverSilentNetwork(benchmark::State& state)
{
    openDialog(state, silentNetwork, 0);
}
void BM_OpenOverSilentWorkgroups(benchmark::State& state)
{
    openDialog(state, silentWorkgroups, 0);
}
void BM_OpenOver10x20With5SlowNamesEach(benchmark::State& state)
{
    openDialog(state, slowNames, 150);
}

void BM_SequentialWalkOver10x20With5SlowNamesEach(benchmark::State& state)
{
    FakeNetwork net;
    slowNames(net);
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<C_NetComputer> out;
        sequentialWalk(net, nullptr, 0, Clock::now() + std::chrono::milliseconds(4000), out);
        count = out.size();
    }
    state.counters["listed"] = static_cast<double>(count);
}

BENCHMARK(BM_OpenOver50x40)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenOverSilentNetwork)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenOverSilentWorkgroups)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenOver10x20With5SlowNamesEach)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SequentialWalkOver10x20With5SlowNamesEach)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::netenum::SetNetworkBrowserFactoryForTesting([] { return std::make_unique<Forward>(); });
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
