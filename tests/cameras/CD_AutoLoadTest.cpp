// The auto-load dialog driven as an operator drives it: the list, add, remove, OK and Cancel.
#include "cameras/CD_AutoLoad.h"
#include "cameras/AutoLoadCommands.h"

#include "ResourceIds.h"
#include "TestEnvironment.h"
#include "app/QuorvanelApp.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/MessageBox.h"
#include "platform/profile/Profile.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// The profile section that holds Count and the File N keys the dialog reads and writes.
const QString kSection = QStringLiteral("AutoLoad");

// Texts in list order, so order as well as content can be compared.
QStringList items(const CListBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->GetCount(); ++i)
        texts.append(list->GetText(i));
    return texts;
}

class AutoLoadDialog : public ::testing::Test
{
protected:
    // Clears stored settings and the application's map so no earlier test leaks into this one; the
    // registry key fixes where profile calls read and write.
    void SetUp() override
    {
        testsupport::TestEnvironment::instance()->clearSettings();
        theApp.SetRegistryKey(QStringLiteral("Tivalmor"));
        theApp.m_mapAutoLoad.clear();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        // Drops the file-dialog hook so later tests get the real dialog.
        SetFileDialogForTesting({});
        testsupport::TestEnvironment::instance()->clearSettings();
    }

    // Writes the list in the layout the dialog loads from: Count, then File 0 to File Count-1.
    void store(const QStringList& paths)
    {
        theApp.WriteProfileInt(kSection, "Count", static_cast<int>(paths.size()));
        for (int i = 0; i < paths.size(); ++i)
            theApp.WriteProfileString(kSection, QStringLiteral("File %1").arg(i), paths[i]);
    }
    // An empty file is enough, since Add only takes files that exist.
    QString makeFile(const QString& name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // Runs the dialog; `drive` acts once it is shown and must end it.
    int run(CD_AutoLoad& dlg, std::function<void()> drive)
    {
        // A zero-delay timer fires once DoModal's loop is running; capturing dlg by reference
        // holds because DoModal blocks until the dialog ends, and -100 ends a dialog that drive
        // left open so the test cannot hang.
        QTimer::singleShot(0, &dlg, [&dlg, drive] {
            drive();
            if (dlg.isVisible())
                dlg.EndDialog(-100);
        });
        return dlg.DoModal();
    }
    void click(CD_AutoLoad& dlg, int id) { dlg.DlgItem<QPushButton>(id)->click(); }

    QTemporaryDir files;
};

TEST_F(AutoLoadDialog, OpensWithTheStoredListOnceEachInStoredOrder)
{
    // The list has an empty path, a duplicate and a name with quotes and a blank; the empty one is
    // dropped and the duplicate is shown once, at its first place.
    store({"/z/kapija.qnw", "", "/a/živo.qnl", "/z/kapija.qnw", "/m/\"ulaz\" 2.qnw"});
    // An entry not in the settings, which must be gone once the dialog opens.
    theApp.m_mapAutoLoad.insert("/stale.qnw", 0);
    CD_AutoLoad dlg;
    run(dlg, [&] {
        EXPECT_EQ(items(dlg.m_listFiles), QStringList({"/z/kapija.qnw", "/a/živo.qnl", "/m/\"ulaz\" 2.qnw"}));
        // QMap keys come back sorted, unlike the list, and the stale entry is absent.
        EXPECT_EQ(theApp.m_mapAutoLoad.keys(), QStringList({"/a/živo.qnl", "/m/\"ulaz\" 2.qnw", "/z/kapija.qnw"}));
        EXPECT_EQ(dlg.m_listFiles->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Učitavanje na početku"));
    });
}

TEST_F(AutoLoadDialog, AddOffersTheDocumentFiltersAndAddsNewExistingFilesOnce)
{
    store({"/stored.qnw"});
    const QString first = makeFile("prva kapija.qnw");
    const QString live = makeFile("Čačak uživo.qnl");
    int asked = 0;
    // The hook stands in for the file dialog: it checks its setup, then selects both files in the
    // quoted multi-file form; the third call answers IDCANCEL.
    SetFileDialogForTesting([&](CFileDialog& fd) {
        ++asked;
        EXPECT_EQ(fd.nameFilters(), QStringList({"Quorvanel fajlovi (*.qnw)", "Quorvanel uživo fajlovi (*.qnl)"}));
        EXPECT_EQ(fd.defaultSuffix(), "qnw");
        EXPECT_EQ(fd.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(fd.windowTitle(), "Otvori");
        fd.setDirectory(files.path());
        fd.selectFile(QStringLiteral("\"%1\" \"%2\"").arg(QFileInfo(first).fileName(), QFileInfo(live).fileName()));
        return asked == 3 ? IDCANCEL : IDOK;
    });
    CD_AutoLoad dlg;
    run(dlg, [&] {
        click(dlg, ids::IDC_AUTOLOAD_ADD);
        click(dlg, ids::IDC_AUTOLOAD_ADD); // the same files again: nothing changes
        click(dlg, ids::IDC_AUTOLOAD_ADD); // cancelled: nothing is added
        EXPECT_EQ(items(dlg.m_listFiles), QStringList({"/stored.qnw", first, live}));
        EXPECT_EQ(theApp.m_mapAutoLoad.size(), 3);
    });
    EXPECT_EQ(asked, 3);
}

TEST_F(AutoLoadDialog, AddThroughTheFileDialogTypedByTheOperator)
{
    const QString path = makeFile("kapija.qnw");
    CD_AutoLoad dlg;
    run(dlg, [&] {
        // Queued before Add is clicked, so it runs inside the real file dialog's modal loop.
        QTimer::singleShot(0, [&] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(fd, nullptr);
            fd->setDirectory(files.path());
            // Found by its object name; the operator types the name without extension and Return
            // accepts it.
            auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("kapija"); // the default extension completes it
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &enter);
            // Rejecting a dialog that stayed open lets Add return and the test go on.
            if (fd->isVisible())
                fd->reject();
        });
        click(dlg, ids::IDC_AUTOLOAD_ADD);
        EXPECT_EQ(items(dlg.m_listFiles), QStringList({path}));
    });
}

TEST_F(AutoLoadDialog, RemoveTakesTheSelectedItemsNotTheFocusItem)
{
    store({"/1.qnw", "/2.qnw", "/3.qnw", "/4.qnw"});
    CD_AutoLoad dlg;
    run(dlg, [&] {
        CListBox* list = dlg.m_listFiles;
        click(dlg, ids::IDC_AUTOLOAD_REMOVE); // nothing selected: nothing happens
        EXPECT_EQ(list->GetCount(), 4);

        // Items 0 and 2 are selected while the caret sits on 1, so /1.qnw and /3.qnw go.
        list->SetSel(0, true);
        list->SetSel(2, true);
        list->SetCaretIndex(1); // the focus on an item that is not selected
        click(dlg, ids::IDC_AUTOLOAD_REMOVE);
        EXPECT_EQ(items(list), QStringList({"/2.qnw", "/4.qnw"}));
        EXPECT_EQ(theApp.m_mapAutoLoad.keys(), QStringList({"/2.qnw", "/4.qnw"}));
    });
}

TEST_F(AutoLoadDialog, OkWritesTheListInAscendingOrderAndEmptiesTheMap)
{
    // Removing items 3 and 4, /b.qnw and /c.qnw, leaves three files, which OK writes sorted.
    store({"/z.qnw", "/a.qnw", "/m.qnw", "/b.qnw", "/c.qnw"});
    CD_AutoLoad dlg;
    const int result = run(dlg, [&] {
        dlg.m_listFiles->SetSel(3, true);
        dlg.m_listFiles->SetSel(4, true);
        click(dlg, ids::IDC_AUTOLOAD_REMOVE);
        click(dlg, ids::IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(theApp.m_mapAutoLoad.isEmpty());
    // Count drops to three, but the File 3 and File 4 keys are not deleted.
    EXPECT_EQ(theApp.GetProfileInt(kSection, "Count", -1), 3);
    const QStringList expected{"/a.qnw", "/m.qnw", "/z.qnw", "/b.qnw", "/c.qnw"}; // 3 and 4 stay as they were
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(theApp.GetProfileString(kSection, QStringLiteral("File %1").arg(i)), expected[i]) << i;
}

TEST_F(AutoLoadDialog, ALongListIsShownAndSavedWhole)
{
    // 2500 entries, written in one batch; the names are padded to four digits, so the last is
    // /kapije/2499.qnw.
    const int n = 2500;
    QList<std::pair<QString, QString>> stored{{"Count", QString::number(n)}};
    for (int i = 0; i < n; ++i)
        stored.append(
            {QStringLiteral("File %1").arg(i), QStringLiteral("/kapije/%1.qnw").arg(i, 4, 10, QLatin1Char('0'))});
    ASSERT_TRUE(theApp.GetProfile()->WriteProfileStrings(kSection, stored));
    CD_AutoLoad dlg;
    const int result = run(dlg, [&] {
        EXPECT_EQ(dlg.m_listFiles->GetCount(), n);
        EXPECT_EQ(dlg.m_listFiles->GetText(n - 1), "/kapije/2499.qnw");
        click(dlg, ids::IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(theApp.GetProfileInt(kSection, "Count", -1), n);
    EXPECT_EQ(theApp.GetProfileString(kSection, "File 2499"), "/kapije/2499.qnw");
}

TEST_F(AutoLoadDialog, CancelEscapeAndLoadNowLeaveTheSettings)
{
    store({"/b.qnw", "/a.qnw"});
    const QString path = makeFile("nova.qnw");
    SetFileDialogForTesting([&](CFileDialog& fd) {
        fd.selectFile(path);
        return IDOK;
    });
    // The same steps end once with the Cancel button and once with Escape sent to the list.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Odustani");
        CD_AutoLoad dlg;
        const int result = run(dlg, [&] {
            // Load now does not close the dialog.
            click(dlg, ids::IDC_AUTOLOAD_NOW);
            EXPECT_TRUE(dlg.isVisible());
            // The hook picks nova.qnw, so the two stored files become three.
            click(dlg, ids::IDC_AUTOLOAD_ADD);
            EXPECT_EQ(dlg.m_listFiles->GetCount(), 3);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dlg.m_listFiles, &key);
            } else {
                click(dlg, ids::IDCANCEL);
            }
        });
        EXPECT_EQ(result, IDCANCEL);
        // The map keeps the added file even though the dialog was cancelled, while the profile
        // below still holds the two stored entries.
        EXPECT_EQ(theApp.m_mapAutoLoad.size(), 3); // as the dialog left it
        EXPECT_EQ(theApp.GetProfileInt(kSection, "Count", -1), 2);
        EXPECT_EQ(theApp.GetProfileString(kSection, "File 0"), "/b.qnw");
    }
}

TEST_F(AutoLoadDialog, CommandsOfTheApplication)
{
    QMap<QString, int> map{{"/a.qnw", 0}};
    // With a map given, the call returns true and leaves the map's contents as they were.
    EXPECT_TRUE(OpenAutoLoadEntry(theApp, &map));
    EXPECT_EQ(map, (QMap<QString, int>{{"/a.qnw", 0}}));

    store({"/a.qnw"});
    CD_AutoLoad* shown = nullptr;
    // ShowAutoLoadDialog blocks in the dialog's loop, so the dialog is found among the visible
    // top-level widgets and closed with OK from this timer.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dlg = qobject_cast<CD_AutoLoad*>(widget); dlg && dlg->isVisible())
                shown = dlg;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->parentWidget(), nullptr);
        EXPECT_TRUE(shown->isModal());
        shown->DlgItem<QPushButton>(ids::IDOK)->click();
    });
    ShowAutoLoadDialog(theApp);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(theApp.GetProfileInt(kSection, "Count", -1), 1);
}

TEST(AutoLoadFilter, BuiltFromFieldThreeOfTheDocumentStrings)
{
    // Pipe-separated description and pattern pairs, ending with a double pipe.
    EXPECT_EQ(CD_AutoLoad::BuildFileFilter(),
              QStringLiteral("Quorvanel fajlovi (*.qnw)|*.qnw|Quorvanel uživo fajlovi (*.qnl)|*.qnl||"));
}

} // namespace
