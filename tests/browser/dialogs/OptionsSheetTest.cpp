#include "ModalRunner.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/dialogs/BrowseForFolder.h"
#include "browser/dialogs/CDataSourceLocator.h"
#include "browser/dialogs/CPS_Options.h"
#include "browser/dialogs/DataLinkDialog.h"
#include "browser/dialogs/FolderDialog.h"
#include "browser/dialogs/OptionsSheetAdapter.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace browser;
using dialogtests::RunModal;
using namespace platform::framework;

namespace {

const QString Original = QStringLiteral("Provider=PostgreSQL;Server=old;Database=holmbrak");

void SetMapping(const QString& value)
{
    for (QString* member : {&theApp.m_strDateTimeField, &theApp.m_strNameField, &theApp.m_strMediaIDField,
                            &theApp.m_strEventField, &theApp.m_strTerminalField, &theApp.m_strDepartmentField,
                            &theApp.m_strPhotoField, &theApp.m_strTable, &theApp.m_strUserSQL})
        *member = value;
}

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
    ASSERT_NE(button, nullptr);
    button->click();
}

QString EditText(CPP_DataBase& page)
{
    auto* edit = page.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION);
    return edit ? edit->toPlainText() : QStringLiteral("<no edit>");
}

class OptionsSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strConnection = Original;
        theApp.m_strPhotoFolder = QStringLiteral("/srv/photos/");
        SetMapping(QStringLiteral("mapped"));
    }
    void TearDown() override
    {
        CDataSourceLocator::SetPromptHook({});
        SetFolderDialogHook({});
        SetMessageBoxHook({});
    }
};

TEST_F(OptionsSheet, CancelPutsBackTheConnectionTypedInTheEdit)
{
    CPS_Options sheet(ids::IDS_OPTIONS_CAPTION);
    QString whileTyping;
    const int result = RunModal(sheet, [&] {
        sheet.m_pageDataBase.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION)->setPlainText(QStringLiteral("Provider=SQLite;Data Source=x.db"));
        whileTyping = theApp.m_strConnection;
        Click(sheet.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(whileTyping, QStringLiteral("Provider=SQLite;Data Source=x.db"));
    EXPECT_EQ(theApp.m_strConnection, Original);
}

TEST_F(OptionsSheet, ADataLinkChoiceEmptiesTheMappingAndCancelRestoresOnlyTheConnection)
{
    QString offered;
    CDataSourceLocator::SetPromptHook([&](DataLinkDialog& dlg) {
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
    EXPECT_EQ(theApp.m_strConnection, Original);
    EXPECT_TRUE(MappingIs(QString()));
}

TEST_F(OptionsSheet, SelectingOpensANewSourceForAnEmptyEditAndCancellingChangesNothing)
{
    theApp.m_strConnection.clear();
    int tab = -1;
    CDataSourceLocator::SetPromptHook([&](DataLinkDialog& dlg) {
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
    EXPECT_EQ(tab, DataLinkDialog::ProviderPage);
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(theApp.m_strConnection, QString());
    EXPECT_TRUE(MappingIs(QStringLiteral("mapped")));
}

TEST_F(OptionsSheet, OnlyACancelClickFromTheControlRestoresTheConnection)
{
    struct Case
    {
        const char* name;
        bool fromControl;
        const QString& expected;
    };
    const QString changed = QStringLiteral("Provider=SQLite;Data Source=changed.db");
    const Case cases[] = {{"from the Cancel button", true, Original}, {"without a control", false, changed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPS_Options sheet(ids::IDS_OPTIONS_CAPTION);
        theApp.m_strConnection = changed;
        QWidget button;
        sheet.OnCommand(IDCANCEL, BN_CLICKED, c.fromControl ? &button : nullptr);
        EXPECT_EQ(theApp.m_strConnection, c.expected);
    }
}

TEST_F(OptionsSheet, HandsBackThePageTextsWithItsOwnButtonTexts)
{
    std::unique_ptr<IOptionsSheet> options = CreateOptionsSheet(ids::IDS_OPTIONS_CAPTION, nullptr, 0);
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
        sheet.m_pageDataBase.DlgItem<QPlainTextEdit>(ids::IDC_CONNECTION)->setPlainText(QStringLiteral("Provider=SQLite;Data Source=t.db"));
        Click(sheet.GetDlgItem(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ok, QStringLiteral("Prihvati"));
    EXPECT_EQ(cancel, QStringLiteral("Odustani"));
    EXPECT_FALSE(applyShown);
    EXPECT_EQ(caption, QStringLiteral("Quorvanel opcije"));
    EXPECT_EQ(firstTab, QStringLiteral("Baza podataka"));
    EXPECT_EQ(secondTab, QStringLiteral("Fotografije"));
    EXPECT_EQ(options->connectionString(), QStringLiteral("Provider=SQLite;Data Source=t.db"));
    // The photo page was never shown: its text is the one it was built with.
    EXPECT_EQ(options->photoFolder(), QStringLiteral("/srv/photos/"));
}

TEST_F(OptionsSheet, AStartPageTheSheetLacksShowsTheLastPage)
{
    struct Case
    {
        int start;
        int shown;
    };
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
    const Case cases[] = {
        {"unknown provider", QStringLiteral("Provider=Nonsense;Data Source=x"), 1},
        {"empty", QString(), 1},
        {"opens", QStringLiteral("Provider=SQLite;Data Source=%1").arg(dir.filePath(QStringLiteral("t.db"))), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        unsigned type = 0;
        SetMessageBoxHook([&](const QString& text, unsigned t) {
            texts << text;
            type = t;
            return IDOK;
        });
        theApp.m_strConnection = c.connection;
        CPP_DataBase page;
        page.OnDefineUserFields();
        ASSERT_EQ(texts.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(texts.first(), QStringLiteral("Niste izabrali odgovarajuću bazu podataka."));
            EXPECT_EQ(type, MB_ICONERROR | MB_OK);
        }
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
        QString choice;  // empty: cancel
        QString expected;
    };
    const Case cases[] = {
        {"a folder", folder, folder + QLatin1Char('/')},
        {"the root", QStringLiteral("/"), QStringLiteral("//")},
        {"cancel", QString(), QStringLiteral("/srv/photos/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFolderDialogHook([&](FolderDialog& dlg) {
            if (c.choice.isEmpty())
                return int(QDialog::Rejected);
            dlg.setDirectory(c.choice);
            dlg.selectFile(c.choice);
            dlg.accept();
            return dlg.result();
        });
        std::unique_ptr<IOptionsSheet> options = CreateOptionsSheet(ids::IDS_OPTIONS_CAPTION, nullptr, 1);
        CPS_Options& sheet = static_cast<OptionsSheetAdapter&>(*options).Sheet();
        QString shown;
        RunModal(sheet, [&] {
            Click(sheet.m_pagePhotoStorage.GetDlgItem(ids::IDC_BROWSE_FOLDER));
            shown = sheet.m_pagePhotoStorage.DlgItem<QLineEdit>(ids::IDC_PHOTO_FOLDER)->text();
            Click(sheet.GetDlgItem(IDOK));
        });
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(options->photoFolder(), c.expected);
    }
}

} // namespace
