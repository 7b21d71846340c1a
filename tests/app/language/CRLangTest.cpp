/*
 * Tests CRLang, which scans a folder for language libraries and keeps a table of their names and
 * files. It selects and holds the library matching the saved language setting, builds a language
 * pop-up in a window's menu bar, and switches or installs languages. Each test starts from cleared
 * settings, and the helpers read and write the saved name through the profile under
 * Settings/Language. LANG_DIR and DUPS_DIR are folders given by the build.
 */
#include "app/language/CRLang.h"

#include "TestEnvironment.h"
#include "platform/profile/Profile.h"

#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString LangDir = QStringLiteral(LANG_DIR);
const QString DupsDir = QStringLiteral(DUPS_DIR);

class CRLangTest : public ::testing::Test
{
protected:
    // Clearing first stops a language saved by one test from changing the selection in the next.
    void SetUp() override { testsupport::TestEnvironment::instance()->clearSettings(); }

    static void saveLanguage(const QString& name)
    {
        platform::profile::Profile().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Language"), name);
    }
    static QString savedLanguage()
    {
        return platform::profile::Profile().GetProfileString(QStringLiteral("Settings"), QStringLiteral("Language"),
                                                             QStringLiteral("<none>"));
    }
    static QStringList names(const CRLang& lang)
    {
        QStringList result;
        for (int i = 0; i < lang.Count(); ++i)
            result << lang.Entry(i).m_strName;
        return result;
    }
};

TEST_F(CRLangTest, ScanSkipsBadFilesAndLoadsTheDefaultLanguage)
{
    // This folder is given with a trailing slash, unlike the other tests; the held path must still
    // come out with a single separator.
    CRLang lang(LangDir + QStringLiteral("/"));
    EXPECT_TRUE(lang.LoadLanguages());
    // Files in the folder that give no language name are not listed.
    EXPECT_EQ(names(lang),
              (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Srpski")}));
    EXPECT_EQ(lang.Entry(2).m_strFile, QStringLiteral("srpski.so"));
    // With nothing saved, Srpski is selected and its library is kept loaded.
    EXPECT_EQ(lang.Language(), QStringLiteral("Srpski"));
    EXPECT_EQ(lang.ScanSelection(), 2);
    EXPECT_EQ(lang.HeldLibrary(), LangDir + QStringLiteral("/srpski.so"));
    EXPECT_TRUE(lang.LanguageFile().isEmpty());           // only a selection sets it
    EXPECT_EQ(savedLanguage(), QStringLiteral("<none>")); // scanning writes nothing
}

TEST_F(CRLangTest, SelectionTable)
{
    struct Case
    {
        QString folder;
        QString saved;
        int capacity;
        int count;
        int selection;
    };
    // Matching the saved name against entry names is case-sensitive. When two files give the same
    // name, the later entry is the one selected. The capacity caps the table, so a language past
    // it cannot be chosen. A missing folder still succeeds, with an empty table. A selection of -1
    // means nothing matched, and then no library is held.
    const std::vector<Case> cases = {
        {LangDir, QStringLiteral("srpski"), 100, 3, -1}, // letter case counts
        {LangDir, QStringLiteral("English"), 100, 3, 1},
        {DupsDir, QStringLiteral("English"), 100, 2, 1}, // the later duplicate wins
        {LangDir, QStringLiteral("Srpski"), 2, 2, -1},   // capacity reached before srpski.so
        {LangDir + QStringLiteral("/missing"), QStringLiteral("Srpski"), 100, 0, -1},
    };
    for (const Case& c : cases) {
        saveLanguage(c.saved);
        CRLang lang(c.folder, c.capacity);
        EXPECT_TRUE(lang.LoadLanguages());
        EXPECT_EQ(lang.Count(), c.count) << c.folder.toStdString() << " " << c.saved.toStdString();
        EXPECT_EQ(lang.ScanSelection(), c.selection) << c.folder.toStdString() << " " << c.saved.toStdString();
        EXPECT_EQ(lang.HeldLibrary().isEmpty(), c.selection < 0);
    }
}

TEST_F(CRLangTest, MenuHoldsIdsInTableOrderAndIsReplacedOnRebuild)
{
    CRLang lang(LangDir);
    lang.LoadLanguages();

    QMainWindow window;
    QMenu* third = nullptr;
    for (const char* title : {"Fajl", "Pregled", "Prozor"})
        third = window.menuBar()->addMenu(QString::fromLatin1(title));

    // Ids are the base plus one per entry, in table order. With the default position, the pop-up
    // becomes the single "Languages" item of the third menu.
    EXPECT_TRUE(lang.BuildLanguageMenu(&window, 5000));
    EXPECT_EQ(lang.MenuIds(), (QList<int>{5001, 5002, 5003}));
    ASSERT_EQ(third->actions().size(), 1);
    EXPECT_EQ(third->actions().at(0)->text(), QStringLiteral("Languages"));
    EXPECT_EQ(third->actions().at(0)->menu(), lang.Menu());
    EXPECT_EQ(lang.Menu()->actions().at(1)->text(), QStringLiteral("English"));

    // Rebuilding removes the earlier pop-up together with its item, puts the new one in menu 0,
    // and renumbers the ids from the new base.
    EXPECT_TRUE(lang.BuildLanguageMenu(&window, 6000, 0));
    EXPECT_TRUE(third->actions().isEmpty()); // the old pop-up left with its item
    EXPECT_EQ(window.menuBar()->actions().at(0)->menu()->actions().size(), 1);
    EXPECT_EQ(lang.MenuIds(), (QList<int>{6001, 6002, 6003}));
}

TEST_F(CRLangTest, MenuWithoutMenuBarOrSubmenuAppendsNothing)
{
    CRLang lang(LangDir);
    lang.LoadLanguages();

    // A window without a menu bar is not given one, yet the ids are still assigned and the call
    // succeeds.
    QMainWindow bare;
    EXPECT_TRUE(lang.BuildLanguageMenu(&bare, 100));
    EXPECT_EQ(bare.menuWidget(), nullptr);
    EXPECT_EQ(lang.MenuIds().size(), 3);

    QWidget widget;
    auto* bar = new QMenuBar(&widget);
    QMenu* only = bar->addMenu(QStringLiteral("Fajl"));
    bar->addAction(QStringLiteral("Komanda")); // not a pop-up
    // Position 1 is a plain action rather than a pop-up, and 5 is out of range; both add nothing
    // and still return true.
    EXPECT_TRUE(lang.BuildLanguageMenu(&widget, 100, 1));
    EXPECT_TRUE(lang.BuildLanguageMenu(&widget, 100, 5));
    EXPECT_TRUE(only->actions().isEmpty());
    EXPECT_TRUE(lang.BuildLanguageMenu(&widget, 100, 0));
    EXPECT_EQ(only->actions().size(), 1);
    // A null window is accepted as well.
    EXPECT_TRUE(lang.BuildLanguageMenu(nullptr, 100));
}

TEST_F(CRLangTest, SwitchSavesTheNameAsTextAndFailsOnAMissingLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(LangDir + QStringLiteral("/english.so"), dir.filePath(QStringLiteral("english.so"))));
    ASSERT_TRUE(QFile::copy(LangDir + QStringLiteral("/srpski.so"), dir.filePath(QStringLiteral("srpski.so"))));

    CRLang lang(dir.path());
    lang.LoadLanguages();
    ASSERT_EQ(lang.Count(), 2);

    // The choice is stored as the language's name text, not its index, so reading the key as an
    // integer falls back to -1.
    EXPECT_TRUE(lang.SwitchLanguage(0));
    EXPECT_EQ(savedLanguage(), QStringLiteral("English"));
    EXPECT_EQ(platform::profile::Profile().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Language"), -1),
              -1);
    EXPECT_EQ(lang.Language(), QStringLiteral("English"));
    EXPECT_EQ(lang.LanguageFile(), QStringLiteral("english.so"));
    EXPECT_EQ(lang.HeldLibrary(), dir.filePath(QStringLiteral("english.so")));

    // With its library deleted, the switch fails, lets go of the library held before, and leaves
    // the saved name unchanged.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("srpski.so"))));
    EXPECT_FALSE(lang.SwitchLanguage(1));
    EXPECT_TRUE(lang.HeldLibrary().isEmpty());
    EXPECT_EQ(savedLanguage(), QStringLiteral("English"));
}

TEST_F(CRLangTest, InstallLanguageShowsTheDialogAndReportsTheChoice)
{
    CRLang lang(LangDir);
    QString title;
    QStringList filters;
    QString answer;
    // The chooser stands in for showing the file dialog: it receives the configured dialog and
    // returns the chosen path, with empty meaning cancel.
    lang.SetFileChooser([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        return answer;
    });

    answer.clear();
    EXPECT_FALSE(lang.InstallLanguage());
    EXPECT_EQ(title, QStringLiteral("Install Language"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Language library (*.so)")});

    answer = LangDir + QStringLiteral("/english.so");
    EXPECT_TRUE(lang.InstallLanguage());
    // InstallLanguage reports only whether a file was chosen. Nothing is added to the table, which
    // stays empty because LoadLanguages was never called.
    answer = LangDir + QStringLiteral("/x.so"); // not a library: still a choice
    EXPECT_TRUE(lang.InstallLanguage());
    EXPECT_EQ(lang.Count(), 0);
}

} // namespace
