/*
 * Tests the options sheet with its database page and photo page. It checks how the sheet edits the
 * application's connection while shown and restores it on cancel, and how choosing a data source
 * clears the user field mapping. It also checks what texts the sheet hands back, and how the
 * application's options command saves or refuses its values. Prompts, folder choosers and message
 * boxes are replaced by hooks, which the fixture removes after each test. The second group scripts
 * each showing of the real sheet with SheetScript, a timer that acts on the sheet while the
 * options command waits on it.
 */
#include "ModalRunner.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "browser/dialogs/CDataSourceLocator.h"
#include "browser/dialogs/CPS_Options.h"
#include "browser/dialogs/DataLinkDialog.h"
#include "browser/dialogs/OptionsSheetAdapter.h"
#include "platform/framework/BrowseForFolder.h"
#include "platform/framework/FolderDialog.h"
#include "platform/framework/MessageBox.h"

#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace browser;
using testsupport::RunModal;
using namespace platform::framework;

namespace {

// Every test starts from this connection, and a cancel is expected to bring it back.
const QString Original = QStringLiteral("Provider=PostgreSQL;Server=old;Database=holmbrak");

// Sets all nine mapping members, the user table and query included, to one value.
void SetMapping(const QString& value)
{
    for (QString* member : {&theApp.m_strDateTimeField, &theApp.m_strNameField, &theApp.m_strMediaIDField,
                            &theApp.m_strEventField, &theApp.m_strTerminalField, &theApp.m_strDepartmentField,
                            &theApp.m_strPhotoField, &theApp.m_strTable, &theApp.m_strUserSQL})
        *member = value;
}

// Returns true only if all nine members hold the value.
bool MappingIs(const QString& value)
{
    bool all = true;
    for (const QString* member : {&theApp.m_strDateTimeField, &theApp.m_strNameField, &theApp.m_strMediaIDField,
                                  &theApp.m_strEventField, &theApp.m_strTerminalField, &theApp.m_strDepartmentField,
                                  &theApp.m_strPhotoField, &theApp.m_strTable, &theApp.m_strUserSQL})
        all = all && *member == value;
    return all;
}

void Click(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // A failed ASSERT stops only Click; the test goes on and fails on its expectations.
    ASSERT_NE(button, nullptr);
    button->click();
}

QString EditText(CPP_DataBase& page)
{
    auto* edit = page.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION);
    // A page without the edit yields a marker that no expected string matches.
    return edit ? edit->toPlainText() : QStringLiteral("<no edit>");
}

class OptionsSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with the same connection, the same photo folder and a non-empty
        // mapping, so any clearing can be seen.
        theApp.m_strConnection = Original;
        theApp.m_strPhotoFolder = QStringLiteral("/srv/photos/");
        SetMapping(QStringLiteral("mapped"));
    }
    void TearDown() override
    {
        CDataSourceLocator::SetPromptForTesting({});
        SetFolderDialogForTesting({});
        SetMessageBoxForTesting({});
    }
};

TEST_F(OptionsSheet, CancelPutsBackTheConnectionTypedInTheEdit)
{
    CPS_Options sheet(ids::IDS_OPTIONS_CAPTION);
    QString whileTyping;
    const int result = RunModal(sheet, [&] {
        sheet.m_pageDataBase.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION)
            ->setPlainText(QStringLiteral("Provider=SQLite;Data Source=x.db"));
        // Typing in the edit already updates the application's connection while the sheet is open.
        whileTyping = theApp.m_strConnection;
        Click(sheet.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(whileTyping, QStringLiteral("Provider=SQLite;Data Source=x.db"));
    // Cancel puts back the connection the sheet opened with.
    EXPECT_EQ(theApp.m_strConnection, Original);
}

TEST_F(OptionsSheet, ADataLinkChoiceEmptiesTheMappingAndCancelRestoresOnlyTheConnection)
{
    QString offered;
    CDataSourceLocator::SetPromptForTesting([&](DataLinkDialog& dlg) {
        // The prompt receives the page's text, so the locator edits the current connection rather
        // than starting empty.
        offered = dlg.GetConnectionString();
        dlg.FieldEdit(DataLinkDialog::Field::Server)->setText(QStringLiteral("new"));
        return true;
    });
    CPS_Options sheet(ids::IDS_OPTIONS_CAPTION);
    QString shown;
    QString during;
    RunModal(sheet, [&] {
        Click(sheet.m_pageDataBase.GetDlgItem(ids::IDC_SELECT_SOURCE));
        shown = EditText(sheet.m_pageDataBase);
        during = theApp.m_strConnection;
        Click(sheet.GetDlgItem(IDCANCEL));
    });
    const QString chosen = QStringLiteral("Provider=PostgreSQL;Server=new;Database=holmbrak");
    EXPECT_EQ(offered, Original) << "the dialog edits the text of the page";
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(during, chosen);
    // Cancel restores only the connection; the mapping the choice cleared stays empty.
    EXPECT_EQ(theApp.m_strConnection, Original);
    EXPECT_TRUE(MappingIs(QString()));
}

TEST_F(OptionsSheet, SelectingOpensANewSourceForAnEmptyEditAndCancellingChangesNothing)
{
    theApp.m_strConnection.clear();
    int tab = -1;
    CDataSourceLocator::SetPromptForTesting([&](DataLinkDialog& dlg) {
        // The hook records the page the prompt opened on, then cancels.
        tab = dlg.Tabs()->currentIndex();
        return false;
    });
    CPS_Options sheet(ids::IDS_OPTIONS_CAPTION);
    QString shown = QStringLiteral("x");
    RunModal(sheet, [&] {
        Click(sheet.m_pageDataBase.GetDlgItem(ids::IDC_SELECT_SOURCE));
        shown = EditText(sheet.m_pageDataBase);
        Click(sheet.GetDlgItem(IDOK));
    });
    // With an empty edit the locator starts a new source, on the provider page.
    EXPECT_EQ(tab, DataLinkDialog::ProviderPage);
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(theApp.m_strConnection, QString());
    // A cancelled choice leaves both the connection and the mapping as they were.
    EXPECT_TRUE(MappingIs(QStringLiteral("mapped")));
}

TEST_F(OptionsSheet, OnlyACancelClickFromTheControlRestoresTheConnection)
{
    struct Case
    {
        const char* name;
        bool fromControl;
        // The references bind to Original and changed, which both outlive the loop.
        const QString& expected;
    };
    const QString changed = QStringLiteral("Provider=SQLite;Data Source=changed.db");
    const Case cases[] = {{"from the Cancel button", true, Original}, {"without a control", false, changed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPS_Options sheet(ids::IDS_OPTIONS_CAPTION);
        theApp.m_strConnection = changed;
        QWidget button;
        // The same cancel command restores the connection only when it comes from a control;
        // without one, the changed connection stays.
        sheet.OnCommand(IDCANCEL, BN_CLICKED, c.fromControl ? &button : nullptr);
        EXPECT_EQ(theApp.m_strConnection, c.expected);
    }
}

TEST_F(OptionsSheet, HandsBackThePageTextsWithItsOwnButtonTexts)
{
    std::unique_ptr<IOptionsSheet> options = CreateOptionsSheet(ids::IDS_OPTIONS_CAPTION, nullptr, 0);
    // CreateOptionsSheet returns the adapter, so the cast reaches the sheet it wraps.
    CPS_Options& sheet = static_cast<OptionsSheetAdapter&>(*options).Sheet();
    QString ok, cancel, caption, firstTab, secondTab;
    bool applyShown = true;
    const int result = RunModal(sheet, [&] {
        ok = qobject_cast<QAbstractButton*>(sheet.GetDlgItem(IDOK))->text();
        cancel = qobject_cast<QAbstractButton*>(sheet.GetDlgItem(IDCANCEL))->text();
        QWidget* apply = sheet.GetDlgItem(ID_APPLY_NOW);
        applyShown = apply && apply->isVisible();
        caption = sheet.windowTitle();
        firstTab = sheet.GetTabControl()->tabText(0);
        secondTab = sheet.GetTabControl()->tabText(1);
        sheet.m_pageDataBase.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION)
            ->setPlainText(QStringLiteral("Provider=SQLite;Data Source=t.db"));
        Click(sheet.GetDlgItem(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ok, QStringLiteral("Prihvati"));
    EXPECT_EQ(cancel, QStringLiteral("Odustani"));
    // The sheet either hides its apply button or has none.
    EXPECT_FALSE(applyShown);
    EXPECT_EQ(caption, QStringLiteral("Quorvanel opcije"));
    EXPECT_EQ(firstTab, QStringLiteral("Baza podataka"));
    EXPECT_EQ(secondTab, QStringLiteral("Fotografije"));
    // After OK, the adapter reports the connection typed into the page.
    EXPECT_EQ(options->GetConnectionString(), QStringLiteral("Provider=SQLite;Data Source=t.db"));
    // The photo page was never shown: its text is the one it was built with.
    EXPECT_EQ(options->GetPhotoFolder(), QStringLiteral("/srv/photos/"));
}

TEST_F(OptionsSheet, AStartPageTheSheetLacksShowsTheLastPage)
{
    struct Case
    {
        int start;
        int shown;
    };
    // Start index 3 is past the two pages, so the last page, 1, is shown.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.start);
        std::unique_ptr<IOptionsSheet> options = CreateOptionsSheet(ids::IDS_OPTIONS_CAPTION, nullptr, c.start);
        CPS_Options& sheet = static_cast<OptionsSheetAdapter&>(*options).Sheet();
        int active = -1;
        RunModal(sheet, [&] {
            active = sheet.GetActiveIndex();
            Click(sheet.GetDlgItem(IDCANCEL));
        });
        EXPECT_EQ(active, c.shown);
    }
}

TEST_F(OptionsSheet, DefiningUserFieldsTestsTheConnectionFirst)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QString connection;
        int messages;
    };
    // Only a connection that opens leads to the mapping dialog; the unknown provider and the empty
    // string each give one error box instead.
    const Case cases[] = {
        {"unknown provider", QStringLiteral("Provider=Nonsense;Data Source=x"), 1},
        {"empty", QString(), 1},
        {"opens", QStringLiteral("Provider=SQLite;Data Source=%1").arg(dir.filePath(QStringLiteral("t.db"))), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        unsigned type = 0;
        SetMessageBoxForTesting([&](const QString& text, unsigned t) {
            texts << text;
            type = t;
            return IDOK;
        });
        theApp.m_strConnection = c.connection;
        CPP_DataBase page;
        // The mapping dialog opens modally when the connection opens; note its caption and close it.
        QString opened;
        // The mapping dialog runs its own modal loop inside OnDefineUserFields, so only a timer
        // can reach it. Every 10 ms the timer looks for an active modal dialog, takes its title
        // and rejects it.
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&opened] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->windowTitle();
                dialog->reject();
            }
        });
        watcher.start(10);
        page.OnDefineUserFields();
        watcher.stop();
        EXPECT_EQ(opened, c.messages ? QString() : QStringLiteral("Korisnička baza podataka"));
        ASSERT_EQ(texts.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(texts.first(), QStringLiteral("Niste izabrali odgovarajuću bazu podataka."));
            EXPECT_EQ(type, MB_ICONERROR | MB_OK);
        }
        // Defining user fields never changes the connection, whether or not it opens.
        EXPECT_EQ(theApp.m_strConnection, c.connection);
    }
}

TEST_F(OptionsSheet, BrowsingAppendsASlashToTheChosenFolder)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    struct Case
    {
        const char* name;
        QString choice; // empty: cancel
        QString expected;
    };
    // A slash is appended even to the root, so "/" becomes "//". A cancelled chooser keeps the
    // folder the sheet started with.
    const Case cases[] = {
        {"a folder", folder, folder + QLatin1Char('/')},
        {"the root", QStringLiteral("/"), QStringLiteral("//")},
        {"cancel", QString(), QStringLiteral("/srv/photos/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook stands in for the chooser: an empty choice cancels, and any other choice is
        // selected and accepted.
        SetFolderDialogForTesting([&](FolderDialog& dlg) {
            if (c.choice.isEmpty())
                return int(QDialog::Rejected);
            dlg.setDirectory(c.choice);
            dlg.selectFile(c.choice);
            dlg.accept();
            return dlg.result();
        });
        // Start page 1 is the photo page, which holds the browse button.
        std::unique_ptr<IOptionsSheet> options = CreateOptionsSheet(ids::IDS_OPTIONS_CAPTION, nullptr, 1);
        CPS_Options& sheet = static_cast<OptionsSheetAdapter&>(*options).Sheet();
        QString shown;
        RunModal(sheet, [&] {
            Click(sheet.m_pagePhotoStorage.GetDlgItem(ids::IDC_BROWSE_FOLDER));
            shown = sheet.m_pagePhotoStorage.DlgItem<QLineEdit>(ids::IDC_PHOTO_FOLDER)->text();
            Click(sheet.GetDlgItem(IDOK));
        });
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(options->GetPhotoFolder(), c.expected);
    }
}

} // namespace

// The options command of the application with the real sheet, answered from inside each showing.
namespace {

using SheetStep = std::function<void(CPS_Options& sheet)>;

// Runs each step on the next showing of the options sheet, then closes what a step left open.
class SheetScript
{
public:
    explicit SheetScript(QList<SheetStep> steps) : m_steps(std::move(steps))
    {
        // The script must exist before the command that shows the sheet is called, since that
        // command blocks until the sheet closes; the timer acts in its place.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    int shown() const { return m_shown; }

private:
    void poll()
    {
        auto* sheet = qobject_cast<CPS_Options*>(QApplication::activeModalWidget());
        // Only a visible options sheet that is the active modal widget is handled. m_acted keeps
        // one showing from being handled again on later ticks.
        if (!sheet || !sheet->isVisible() || sheet == m_acted)
            return;
        // m_acted is cleared on a later event loop pass, after this showing ends, so the same
        // object shown again counts as a new showing.
        m_acted = sheet;
        ++m_shown;
        // Steps are used in showing order; showings beyond the last step are only counted and
        // closed.
        if (!m_steps.isEmpty())
            m_steps.takeFirst()(*sheet);
        // A sheet the step left visible is closed with a reject.
        if (sheet->isVisible())
            static_cast<QDialog*>(sheet)->reject();
        // The same sheet object may be shown again.
        QTimer::singleShot(0, &m_timer, [this] { m_acted = nullptr; });
    }

    // The steps not yet run, first one next.
    QList<SheetStep> m_steps;
    QTimer m_timer;
    // The showing already handled, or null once it has ended.
    CPS_Options* m_acted = nullptr;
    int m_shown = 0;
};

void SetPhotoFolder(CPS_Options& sheet, const QString& folder)
{
    sheet.SetActivePage(1);
    sheet.m_pagePhotoStorage.DlgItem<QLineEdit>(ids::IDC_PHOTO_FOLDER)->setText(folder);
}

void SetConnection(CPS_Options& sheet, const QString& connection)
{
    sheet.SetActivePage(0);
    sheet.m_pageDataBase.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION)->setPlainText(connection);
}

class ShowOptionsWithTheSheet : public OptionsSheet
{
protected:
    void SetUp() override
    {
        OptionsSheet::SetUp();
        // Settings are cleared so Stored sees only what this test saves.
        testsupport::TestEnvironment::instance()->clearSettings();
        theApp.SetRegistryKey(QLatin1String(settings::kRegistryKey));
        // Photo storage starts at 1, so a saved change to 0 can be seen.
        theApp.m_nPhotoStorage = 1;
        ShellFeatures features;
        // The options command creates its sheet through this factory, so it shows the real sheet.
        features.optionsSheet = &CreateOptionsSheet;
        C_QuorvanelApp::SetFeatures(std::move(features));
        // Every box text is collected, and each box is answered with OK.
        SetMessageBoxForTesting([this](const QString& text, unsigned) {
            boxes << text;
            return IDOK;
        });
    }
    void TearDown() override
    {
        C_QuorvanelApp::SetFeatures({});
        theApp.m_db.Close();
        OptionsSheet::TearDown();
    }
    QString Stored(const char* name) const
    {
        // "<absent>" is the default, which comes back when nothing was saved under the name.
        return theApp.GetProfileString(QLatin1String(settings::kSection), QLatin1String(name),
                                       QStringLiteral("<absent>"));
    }

    QStringList boxes;
};

TEST_F(ShowOptionsWithTheSheet, CancelAfterARefusedEmptyFolderChangesNothing)
{
    // The first showing types a connection and an empty folder and clicks OK. The empty folder is
    // refused with a message, the sheet shows again, and the second step cancels.
    SheetScript script({
        [](CPS_Options& sheet) {
            SetConnection(sheet, QStringLiteral("Provider=SQLite;Data Source=typed.db"));
            SetPhotoFolder(sheet, QString());
            Click(sheet.GetDlgItem(IDOK));
        },
        [](CPS_Options& sheet) { Click(sheet.GetDlgItem(IDCANCEL)); },
    });
    EXPECT_FALSE(theApp.ShowOptions(0));
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Morate izabrati folder za smeštanje fotografija.")});
    for (const char* name :
         {settings::kConnectionString, settings::kPhotoFolder, settings::kPhotoStorage, settings::kPassword}) {
        SCOPED_TRACE(name);
        // None of the values is saved, the password included.
        EXPECT_EQ(Stored(name), QStringLiteral("<absent>"));
    }
    // The typed connection is undone as well.
    EXPECT_EQ(theApp.m_strConnection, Original);
    EXPECT_EQ(theApp.m_strPhotoFolder, QStringLiteral("/srv/photos/"));
    EXPECT_EQ(theApp.m_nPhotoStorage, 1);
}

TEST_F(ShowOptionsWithTheSheet, AcceptingTheSheetShownAgainSavesItsTexts)
{
    SheetScript script({
        [](CPS_Options& sheet) {
            SetPhotoFolder(sheet, QString());
            Click(sheet.GetDlgItem(IDOK));
        },
        [](CPS_Options& sheet) {
            SetPhotoFolder(sheet, QStringLiteral("/srv/new"));
            Click(sheet.GetDlgItem(IDOK));
        },
    });
    EXPECT_TRUE(theApp.ShowOptions(0));
    EXPECT_EQ(script.shown(), 2);
    // The accepted folder is saved and kept with a trailing slash, and photo storage is expected
    // to change from 1 to 0.
    EXPECT_EQ(Stored(settings::kPhotoFolder), QStringLiteral("/srv/new/"));
    EXPECT_EQ(theApp.m_strPhotoFolder, QStringLiteral("/srv/new/"));
    EXPECT_EQ(theApp.m_nPhotoStorage, 0);
    // Neither step touched the connection.
    EXPECT_EQ(theApp.m_strConnection, Original);
}

TEST_F(ShowOptionsWithTheSheet, ALongChosenFolderIsSavedWhole)
{
    // 300 characters and more, in folders of ordinary name lengths.
    QTemporaryDir dir;
    QString folder = QDir(dir.path()).absolutePath();
    // Components of 40 characters are appended until the path reaches 300, so no single name is
    // overlong.
    while (folder.size() < 300)
        folder += QLatin1Char('/') + QString(40, QLatin1Char('d'));
    // Creates every level of the path, so the chosen folder exists on disk.
    ASSERT_TRUE(QDir().mkpath(folder));
    SetFolderDialogForTesting([&](FolderDialog& dlg) {
        dlg.setDirectory(folder);
        dlg.selectFile(folder);
        dlg.accept();
        return dlg.result();
    });
    SheetScript script({[](CPS_Options& sheet) {
        sheet.SetActivePage(1);
        Click(sheet.m_pagePhotoStorage.GetDlgItem(ids::IDC_BROWSE_FOLDER));
        Click(sheet.GetDlgItem(IDOK));
    }});
    // Start page 1 opens the photo page.
    EXPECT_TRUE(theApp.ShowOptions(1));
    // A long but valid path brings no message.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Stored(settings::kPhotoFolder), folder + QLatin1Char('/'));
    EXPECT_EQ(theApp.m_strPhotoFolder, folder + QLatin1Char('/'));
}

TEST_F(ShowOptionsWithTheSheet, AFolderLongerThanAPathIsRefusedWithAMessage)
{
    // The path is 4096 characters in all: one slash and 4095 letters.
    const QString tooLong = QLatin1Char('/') + QString(4095, QLatin1Char('p'));
    SheetScript script({
        [&](CPS_Options& sheet) {
            SetPhotoFolder(sheet, tooLong);
            Click(sheet.GetDlgItem(IDOK));
        },
        [](CPS_Options& sheet) { Click(sheet.GetDlgItem(IDCANCEL)); },
    });
    // The refused folder brings the sheet back, the second step cancels, and the command reports
    // false.
    EXPECT_FALSE(theApp.ShowOptions(0));
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Putanja foldera je predugačka i ne može biti sačuvana.")});
    EXPECT_EQ(Stored(settings::kPhotoFolder), QStringLiteral("<absent>"));
    EXPECT_EQ(theApp.m_strPhotoFolder, QStringLiteral("/srv/photos/"));
}

} // namespace
