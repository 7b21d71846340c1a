// Resource libraries: English.so, files that are not resource libraries, and malformed resource files.
#include "platform/resources/ResourceModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::resources::ResourceModule;

namespace {

// Path of the English library, taken from the QUORVANEL_ENGLISH_SO macro that the build supplies.
const QString kEnglish = QStringLiteral(QUORVANEL_ENGLISH_SO);

// Loads the English library on the first call and keeps it until the program exits, so the tests
// that use it share one module; they rely on that load having succeeded.
ResourceModule& english()
{
    static std::unique_ptr<ResourceModule> module = ResourceModule::loadLibrary(kEnglish);
    return *module;
}

// Creates the parent folders first, because QFile::open does not create directories; an ASSERT
// failure here only returns from this helper, so the calling test goes on running.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(ResourceLibrary, EnglishLoadsByPathAndNamesItsLanguage)
{
    auto module = ResourceModule::loadLibrary(kEnglish);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->languageName(), QStringLiteral("English"));
    // The module's root is a Qt resource path, not a folder on disk.
    EXPECT_EQ(module->root(), QStringLiteral(":/english"));
    // Id 57345 answers "Ready" here, where the built-in module answers "Spreman".
    EXPECT_EQ(module->loadString(57345), QStringLiteral("Ready"));
}

// setCurrent changes which module LoadStringRes reads; passing nullptr brings back the built-in
// module, which the test does at the end so that later tests read the built-in texts again.
TEST(ResourceLibrary, EnglishBecomesCurrentAndBuiltInComesBack)
{
    ResourceModule& module = english();
    ResourceModule::setCurrent(&module);
    EXPECT_EQ(&ResourceModule::current(), &module);
    // Id 1104 gives "Manual" while English is current and "Ručno" once the built-in module is
    // back, which shows that the switch took effect in both directions.
    EXPECT_EQ(platform::resources::LoadStringRes(1104), QStringLiteral("Manual"));
    ResourceModule::setCurrent(nullptr);
    EXPECT_EQ(&ResourceModule::current(), &ResourceModule::builtIn());
    EXPECT_EQ(platform::resources::LoadStringRes(1104), QStringLiteral("Ručno"));
}

// The English library must define the same ids as the built-in module for every kind of resource,
// and each English dialog must keep the built-in layout; captions and texts may differ.
TEST(ResourceLibrary, EnglishAnswersEveryIdOfTheBuiltInModule)
{
    const ResourceModule& sr = ResourceModule::builtIn();
    const ResourceModule& en = english();
    // Guards against an empty built-in table, since the equalities below would then pass without
    // checking anything.
    ASSERT_FALSE(sr.stringIds().isEmpty());
    EXPECT_EQ(en.stringIds(), sr.stringIds());
    EXPECT_EQ(en.menuIds(), sr.menuIds());
    EXPECT_EQ(en.toolBarIds(), sr.toolBarIds());
    EXPECT_EQ(en.acceleratorIds(), sr.acceleratorIds());
    EXPECT_EQ(en.dialogIds(), sr.dialogIds());
    EXPECT_EQ(en.bitmapIds(), sr.bitmapIds());
    EXPECT_EQ(en.iconIds(), sr.iconIds());

    for (int id : sr.stringIds()) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(en.loadString(id).isEmpty());
        // A prompt keeps its two parts in both languages.
        EXPECT_EQ(en.loadString(id).count(QLatin1Char('\n')), sr.loadString(id).count(QLatin1Char('\n')));
    }
    // The English dialogs keep the geometry and the controls of the built-in ones.
    for (int id : sr.dialogIds()) {
        SCOPED_TRACE(id);
        const auto s = sr.dialog(id);
        const auto e = en.dialog(id);
        ASSERT_TRUE(s && e);
        EXPECT_EQ(e->size, s->size);
        EXPECT_EQ(e->styles, s->styles);
        // Asserted rather than expected, so that the indexed loop below stays inside both control
        // lists.
        ASSERT_EQ(e->controls.size(), s->controls.size());
        for (int i = 0; i < s->controls.size(); ++i) {
            EXPECT_EQ(e->controls[i].id, s->controls[i].id);
            EXPECT_EQ(e->controls[i].kind, s->controls[i].kind);
            EXPECT_EQ(e->controls[i].rect, s->controls[i].rect);
            EXPECT_EQ(e->controls[i].styles, s->controls[i].styles);
        }
    }
    for (int id : sr.bitmapIds())
        EXPECT_EQ(en.bitmap(id).size(), sr.bitmap(id).size()) << id;
    // Dereferences the toolbar without a check, so both modules are expected to define toolbar
    // 1030.
    EXPECT_EQ(en.toolBar(1030)->buttons, sr.toolBar(1030)->buttons);
    EXPECT_EQ(en.accelerators(1030).size(), sr.accelerators(1030).size());
}

// Each of these names must give nullptr: a bare name that cannot be found, a path that does not
// exist, a text file named like a library, a real system library and an empty name.
TEST(ResourceLibrary, WhatIsNotAResourceLibraryGivesNull)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("Text.so"));
    // The file has a .so name but holds plain text, so it cannot be loaded as a library.
    write(text, "not a shared library");
    // libm loads but exports neither name.
    for (const QString& name : {QStringLiteral("NoSuchLibrary.so"), dir.filePath(QStringLiteral("Missing.so")), text,
                                QStringLiteral("libm.so.6"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ResourceModule::loadLibrary(name), nullptr);
    }
}

TEST(ResourceLibrary, BareNameIsFoundBesideTheProgram)
{
    // English.so is built into the folder of the test program.
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/English.so");
    // Skips rather than fails when the build placed English.so somewhere other than the test
    // program's folder.
    if (!QFileInfo::exists(besideProgram))
        GTEST_SKIP() << "English.so is not beside the test program";
    auto module = ResourceModule::loadLibrary(QStringLiteral("English.so"));
    ASSERT_NE(module, nullptr);
    // Canonical paths are compared, so a symlink or a relative part in either path does not cause
    // a false mismatch.
    EXPECT_EQ(QFileInfo(module->libraryPath()).canonicalFilePath(), QFileInfo(besideProgram).canonicalFilePath());
}

// Each malformed file below must read as if the resource were missing, and a bad entry must not
// take its valid neighbours with it.
TEST(ResourceModuleFiles, MalformedFilesReadAsMissingResources)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The JSON is cut off, so the whole string table is lost: loadString(1) and stringIds() both
    // come back empty.
    write(root + "/strings.json", "{ \"1\": \"one\", ");
    write(root + "/menus.json", "{ \"1\": [ { \"text\": \"&A\", \"items\": [ { \"text\": \"no id\" } ] } ], "
                                "\"2\": [ { \"text\": \"ok\", \"id\": 5 } ] }");
    // The toolbar file is a JSON array where the other files hold an object keyed by id, so no
    // toolbar is read from it.
    write(root + "/toolbars.json", "[1, 2]");
    // The entry with the empty key is skipped and the F2 entry for id 4 is kept.
    write(root + "/accelerators.json", "{ \"1\": [ { \"key\": \"\", \"id\": 3 }, { \"key\": \"F2\", \"id\": 4 } ] }");
    // The size has only one number, so dialog 7 is dropped.
    write(root + "/dialogs/7.json", "{ \"id\": 7, \"size\": [1], \"font\": [\"Tahoma\", 8], \"controls\": [] }");
    // The file is named 8 but holds id 9, and the test expects dialog 8 to be missing.
    write(root + "/dialogs/8.json", "{ \"id\": 9, \"size\": [1, 1], \"font\": [\"Tahoma\", 8], \"controls\": [] }");
    // A control rectangle with only two numbers makes the whole of dialog 10 unreadable, not just
    // that control.
    write(root + "/dialogs/10.json", "{ \"id\": 10, \"size\": [1, 1], \"font\": [\"Tahoma\", 8], "
                                     "\"controls\": [ { \"id\": 1, \"kind\": \"button\", \"rect\": [1, 2] } ] }");
    write(root + "/bitmaps/3.png", "not a png");

    // The module is built straight from a folder path rather than through loadLibrary.
    ResourceModule module(root);
    EXPECT_TRUE(module.loadString(1).isEmpty());
    EXPECT_TRUE(module.stringIds().isEmpty());
    EXPECT_FALSE(module.menu(1)); // the bad menu is dropped ...
    ASSERT_TRUE(module.menu(2));  // ... its neighbour stays
    EXPECT_EQ(module.menu(2)->at(0).id, 5);
    EXPECT_FALSE(module.toolBar(1));
    ASSERT_EQ(module.accelerators(1).size(), 1); // the key that does not parse is skipped
    EXPECT_EQ(module.accelerators(1)[0].id, 4);
    EXPECT_FALSE(module.dialog(7));
    EXPECT_FALSE(module.dialog(8)); // a file that holds another dialog's id
    EXPECT_FALSE(module.dialog(10));
    EXPECT_TRUE(module.bitmap(3).isNull());
}
