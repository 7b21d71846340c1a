// The computer-browse dialog over a fake network and over this machine's own (no SMB browsing here).
#include "cameras/CD_BrowseComputers.h"

#include "FakeNetwork.h"
#include "LogCapture.h"
#include "ResourceIds.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fakenet;

namespace {

class BrowseComputers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each dialog gets a Forward over this fixture's network; every message box must be an
        // error with OK, and its text is recorded.
        SetNetworkBrowserFactoryForTesting([this] { return std::make_unique<Forward>(net); });
        SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            messages.append(text);
            EXPECT_EQ(type, MB_ICONERROR | MB_OK);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetNetworkBrowserFactoryForTesting({});
        SetMessageBoxForTesting({});
    }

    // The dialog makes and drops its own browser; it reaches the fixture's network through this.
    struct Forward final : NetworkBrowser
    {
        // Holds a reference only; the fixture's network outlives every dialog of the test.
        explicit Forward(FakeNetwork& n) : net(n) {}
        EnumResult Enumerate(Scope s, const NetResource* p, Deadline d) override { return net.Enumerate(s, p, d); }
        std::optional<quint32> LookupIPv4(const QString& h, Deadline d) override { return net.LookupIPv4(h, d); }
        FakeNetwork& net;
    };

    int run(CD_BrowseComputers& dlg, std::function<void()> drive)
    {
        // Fires once DoModal's loop runs; a dialog that drive left open is ended with -100.
        QTimer::singleShot(0, &dlg, [&dlg, drive] {
            drive();
            if (dlg.isVisible())
                dlg.EndDialog(-100);
        });
        return dlg.DoModal();
    }
    static void doubleClick(CListBox* list, int row)
    {
        // A negative row aims near the bottom of the viewport, below any item of a short list; the
        // four events follow the order of a real double-click.
        const QPoint at = row < 0 ? QPoint(5, list->viewport()->height() - 3)
                                  : list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QApplication::sendEvent(list->viewport(), &release);
        QApplication::sendEvent(list->viewport(), &dbl);
        QApplication::sendEvent(list->viewport(), &release);
    }
    void network()
    {
        // RADNA lists NEMA, which has no host entry, and both workgroups list ALFA.
        net.at(FakeNetwork::kTop).entries = {workgroup("RADNA"), workgroup("DOMEN")};
        net.at("RADNA").entries = {server("ZETA"), server("NEMA"), server("ALFA")};
        net.at("DOMEN").entries = {server("Kapija Čačak"), server("ALFA")};
        net.hosts = {{"ZETA", 1}, {"ALFA", 2}, {"Kapija Čačak", 3}};
    }

    FakeNetwork net;
    QStringList messages;
};

TEST_F(BrowseComputers, ListsTheWalkInItsOrderWithTheFirstSelected)
{
    network();
    CD_BrowseComputers dlg;
    const int result = run(dlg, [&] {
        CListBox* list = dlg.m_listComputers;
        // NEMA, which does not resolve, is missing; ALFA appears once per workgroup; the order is
        // the walk's: RADNA's servers, then DOMEN's.
        ASSERT_EQ(list->GetCount(), 4);
        EXPECT_EQ(list->GetText(0), "ZETA");
        EXPECT_EQ(list->GetText(1), "ALFA");
        EXPECT_EQ(list->GetText(2), "Kapija Čačak");
        EXPECT_EQ(list->GetText(3), "ALFA");
        EXPECT_EQ(list->GetCurSel(), 0);
        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Down moves to ALFA and Return accepts it, ending the dialog with IDOK.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &enter);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strComputer, "ALFA");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BrowseComputers, DoubleClickChoosesTheItem)
{
    network();
    CD_BrowseComputers dlg;
    const int result = run(dlg, [&] { doubleClick(dlg.m_listComputers, 2); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strComputer, "Kapija Čačak");
}

TEST_F(BrowseComputers, EmptyNetworkRefusesOkAndIgnoresDoubleClicks)
{
    CD_BrowseComputers dlg;
    const int result = run(dlg, [&] {
        EXPECT_EQ(dlg.m_listComputers->GetCount(), 0);
        // LB_ERR means no item is selected.
        EXPECT_EQ(dlg.m_listComputers->GetCurSel(), LB_ERR);
        // A double-click on the empty list neither closes the dialog nor shows a message.
        doubleClick(dlg.m_listComputers, -1);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(dlg.isVisible());
        dlg.DlgItem<QPushButton>(ids::IDOK)->click();
        // OK with no choice shows one error and keeps the dialog open.
        EXPECT_EQ(messages, QStringList({"Niste izabrali računar."}));
        EXPECT_TRUE(dlg.isVisible());
        dlg.DlgItem<QPushButton>(ids::IDCANCEL)->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dlg.m_strComputer.isEmpty());
}

TEST_F(BrowseComputers, ContainerThatFailsMidWalkKeepsWhatWasFound)
{
    network();
    // RADNA gives one entry, ZETA, then fails; the walk keeps ZETA and goes on into DOMEN.
    net.at("RADNA").failAfter = 1;
    CD_BrowseComputers dlg;
    run(dlg, [&] {
        ASSERT_EQ(dlg.m_listComputers->GetCount(), 3);
        EXPECT_EQ(dlg.m_listComputers->GetText(0), "ZETA");
        EXPECT_EQ(dlg.m_listComputers->GetText(1), "Kapija Čačak");
    });
}

TEST_F(BrowseComputers, OpensOnThisMachinesNetworkWithinFiveSeconds)
{
    // An empty factory leaves the dialog its own browser on this machine's network.
    SetNetworkBrowserFactoryForTesting({});
    const auto start = Clock::now();
    CD_BrowseComputers dlg;
    run(dlg, [&] {
        EXPECT_LT(Clock::now() - start, 5s);
        dlg.DlgItem<QPushButton>(ids::IDCANCEL)->click();
    });
    EXPECT_LT(Clock::now() - start, 5s);
}

TEST_F(BrowseComputers, WithoutTheNetworkLibraryOpensEmptyAndSaysSoOnce)
{
    SetNetworkBrowserFactoryForTesting({});
    testsupport::LogCapture log;
    // Points the browser at a library that cannot be loaded; the previous path is put back after
    // both openings.
    const QString previous = SetSmbClientLibraryForTesting(QStringLiteral("/nonexistent/libsmbclient.so.0"));
    for (int opened = 0; opened < 2; ++opened) {
        const auto start = Clock::now();
        CD_BrowseComputers dlg;
        run(dlg, [&] {
            EXPECT_EQ(dlg.m_listComputers->GetCount(), 0);
            EXPECT_LT(Clock::now() - start, 2s); // the listing fails at once, not at its time limit
            dlg.DlgItem<QPushButton>(ids::IDCANCEL)->click();
        });
    }
    SetSmbClientLibraryForTesting(previous);
    const QStringList netenum = log.messages("quorvanel.netenum");
    // Two openings produce one log line, so the load failure is reported once, not on every
    // opening.
    ASSERT_EQ(netenum.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(netenum[0].contains("cannot load /nonexistent/libsmbclient.so.0")) << netenum[0].toStdString();
}

} // namespace
