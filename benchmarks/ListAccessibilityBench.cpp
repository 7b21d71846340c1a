// A refresh of the owner-data list (emptied, then given 100,000 rows, then painted), with and
// without an assistive technology listening. run-list-accessibility-bench.sh runs it both ways:
// plainly, and with an AT-SPI bus, Qt's AT-SPI bridge and a listener for every object and focus event,
// as a screen reader registers; the listener is this process, on its own connection to the bus.
#include "platform/framework/CListCtrl.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using platform::framework::CListCtrl;

// Counts the events that the bridge sends to the bus.
class Listener : public QObject
{
    Q_OBJECT
public:
    bool Connect()
    {
        QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
        const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
        if (!address.isValid())
            return false;
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address.value(), QStringLiteral("quorvanel-bench-listener")));
        if (!m_bus->isConnected())
            return false;
        QDBusInterface registry(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                                QStringLiteral("org.a11y.atspi.Registry"), *m_bus);
        for (const char* event : {"object:", "focus:", "window:"})
            registry.call(QStringLiteral("RegisterEvent"), QString::fromLatin1(event));
        const QString object = QStringLiteral("org.a11y.atspi.Event.Object");
        for (const char* name : {"StateChanged", "ChildrenChanged", "PropertyChange", "SelectionChanged",
                                 "ActiveDescendantChanged", "VisibleDataChanged", "ModelChanged"})
            m_bus->connect({}, {}, object, QString::fromLatin1(name), this, SLOT(OnEvent()));
        m_bus->connect({}, {}, QStringLiteral("org.a11y.atspi.Event.Focus"), QStringLiteral("Focus"), this,
                       SLOT(OnEvent()));
        return true;
    }

    long m_nEvents = 0;

public slots:
    void OnEvent() { ++m_nEvents; }

private:
    std::unique_ptr<QDBusConnection> m_bus;
};

Listener* g_listener = nullptr;

// What a screen reader asks after the list changed: the number of rows, then each showing row's
// cells with their texts and places in the list.
void ReadShowingRows(CListCtrl& list)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
    if (!table)
        return;
    const int rows = table->rowCount();
    const int first = qMax(0, list.indexAt(QPoint(0, 0)).row());
    const int last = qMin(rows - 1, first + list.viewport()->height() / qMax(1, list.fontMetrics().height()));
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            if (!cell)
                continue;
            benchmark::DoNotOptimize(cell->text(QAccessible::Name));
            benchmark::DoNotOptimize(iface->indexOfChild(cell));
            benchmark::DoNotOptimize(QAccessible::uniqueId(cell));
        }
    }
}

// Lets the listener receive what the bridge has sent.
void Drain(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A client that lists the list's children, as the AT-SPI GetChildren call does.
void WalkChildren(CListCtrl& list)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    const int count = iface ? iface->childCount() : 0;
    for (int i = 0; i < count; ++i)
        benchmark::DoNotOptimize(QAccessible::uniqueId(iface->child(i)));
}

void RefreshList(benchmark::State& state, void (*client)(CListCtrl&))
{
    const int rows = int(state.range(0));
    CListCtrl list;
    for (const char* heading : {"Datum i vreme", "Ime", "MediaID", "Događaj", "Terminal"})
        list.InsertColumn(list.GetColumnCount(), QString::fromUtf8(heading), platform::framework::LVCFMT_LEFT, 80);
    list.SetTextCallback([](int item, int subItem) { return QStringLiteral("%1/%2").arg(item).arg(subItem); });
    list.resize(600, 400);
    list.show();
    list.activateWindow();
    list.setFocus();
    list.SetItemCountEx(rows);
    list.SetItemState(0, platform::framework::LVIS_SELECTED | platform::framework::LVIS_FOCUSED,
                      platform::framework::LVIS_SELECTED | platform::framework::LVIS_FOCUSED);
    Drain(200);

    const long eventsBefore = g_listener ? g_listener->m_nEvents : 0;
    long refreshes = 0;
    for (auto _ : state) {
        // As the form's refresh: the count goes to 0, the rows are replaced, the count is set.
        list.SetItemCountEx(0);
        list.SetItemCountEx(rows);
        list.repaint();
        QApplication::processEvents();
        if (g_listener)
            client(list);
        ++refreshes;
    }
    Drain(500);
    state.counters["listening"] = QAccessible::isActive() && g_listener;
    if (g_listener)
        state.counters["events/refresh"] = double(g_listener->m_nEvents - eventsBefore) / double(refreshes);
    if (g_listener)
        state.counters["events at set-up"] = double(eventsBefore);
}
void BM_RefreshList(benchmark::State& state)
{
    RefreshList(state, ReadShowingRows);
}
BENCHMARK(BM_RefreshList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// With a client that lists every cell after each refresh.
void BM_RefreshListWalked(benchmark::State& state)
{
    RefreshList(state, WalkChildren);
}
BENCHMARK(BM_RefreshListWalked)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Listener listener;
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        if (!listener.Connect()) {
            std::fprintf(stderr, "no AT-SPI bus\n");
            return 1;
        }
        g_listener = &listener;
        QElapsedTimer timer;
        timer.start();
        while (!QAccessible::isActive() && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!QAccessible::isActive()) {
            std::fprintf(stderr, "the AT-SPI bridge did not start\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "ListAccessibilityBench.moc"
