// The built-in module: the texts, menus, toolbar, accelerators and images that the program loads.
#include "platform/resources/ResourceModule.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

using platform::resources::MenuItem;
using platform::resources::ResourceModule;

namespace {

// Shorthand for the built-in module that each test in this file reads.
const ResourceModule& sr()
{
    return ResourceModule::builtIn();
}

struct StringCase
{
    int id;
    const char* text;
};

// Expected built-in texts; many hold two parts split by '\n', e.g. 34006 is "Podešavanja programa"
// then "Opcije", and 1070 holds seven '\n'-separated fields, the first of them empty.
const StringCase kStrings[] = {
    {57344, "Quorvanel"},
    {57345, "Spreman"},
    {1030, "Quorvanel"},
    {1070,
     "\nPregled\nPregled\nQuorvanel pregled fajlovi (*.qnp)\n.qnp\nQuorvanelPrev.Document\nQuorvanel Preview Document"},
    {1100, "Quorvanel je aktivan"},
    {1104, "Ručno"},
    {1107, "In order to change language, program needs to be restarted."},
    {1035, "Morate izabrati folder za smeštanje fotografija."},
    {1057, "Niste izabrali odgovarajuću bazu podataka."},
    {1066, "Quorvanel opcije"},
    {1068, "Prihvati"},
    {1069, "Odustani"},
    {1071, "Datum i vreme"},
    {1074, "Ime"},
    {1073, "MediaID"},
    {1075, "Događaj"},
    {1077, "Terminal"},
    {57664, "Informacije o programu\nO programu"},
    {34002, "Zatvori sve prikaze\nZatvori sve"},
    {34006, "Podešavanja programa\nOpcije"},
    {34007, "Pregled fotografija\nPregled"},
    {34018, "English\nEnglish"},
    {34019, "Srpski\nSrpski"},
    {57665, "Napuštanje programa\nKraj rada"},
    {34010, "Prikaži glavni prozor\nPrikaži glavni prozor"},
    {57650, "Poređaj prozore tako da se preklapaju\nNaslaži"},
    {57651, "Poređaj prozore tako da se ne preklapaju\nRasporedi"},
    {59392, "Prikaži ili sakrij toolbar\nToolbar"},
    {59393, "Prikaži ili sakrij statusnu liniju\nStatusna linija"},
};

// Flattens a menu into "path > text = id" lines, with "-" for separators and "*" for the default item.
void flatten(const QList<MenuItem>& items, const QString& prefix, QStringList& out)
{
    // Recurses into each popup with its text and " > " added to the prefix, so Srpski under
    // Jezik/Language under &Vidi becomes "&Vidi > Jezik/Language > Srpski = 34019".
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Separator:
            out << prefix + QStringLiteral("-");
            break;
        case MenuItem::Popup:
            flatten(item.items, prefix + item.text + QStringLiteral(" > "), out);
            break;
        case MenuItem::Command:
            // arg(prefix, item.text) fills %1 and %2 in one call, then the id and a "*" for the
            // default item, e.g. "_TRAY_ > Prikaži glavni prozor = 34010*".
            out << QStringLiteral("%1%2 = %3%4").arg(prefix, item.text).arg(item.id).arg(item.isDefault ? "*" : "");
            break;
        }
    }
}

// A missing menu gives an empty list, so a comparison against it fails with a readable diff
// instead of a crash.
QStringList flatMenu(const ResourceModule& module, int id)
{
    QStringList out;
    const auto menu = module.menu(id);
    if (menu)
        flatten(*menu, QString(), out);
    return out;
}

// Collects command ids depth first in menu order, skipping separators and descending into popups.
QList<int> commandIds(const QList<MenuItem>& items)
{
    QList<int> ids;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Command)
            ids << item.id;
        else if (item.kind == MenuItem::Popup)
            ids << commandIds(item.items);
    }
    return ids;
}

} // namespace

TEST(ResourceModuleBuiltIn, StringsHaveTheExactSerbianTexts)
{
    for (const StringCase& c : kStrings) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(sr().hasString(c.id));
        EXPECT_EQ(sr().loadString(c.id), QString::fromUtf8(c.text));
    }
    // LoadStringRes is expected to answer from the built-in module here, since nothing in this
    // file sets another module as current.
    EXPECT_EQ(platform::resources::LoadStringRes(57344), QStringLiteral("Quorvanel"));
}

// Id 4242 is defined by none of the resource kinds, and every getter must answer false, empty or
// null for it.
TEST(ResourceModuleBuiltIn, MissingIdsAnswerEmpty)
{
    EXPECT_FALSE(sr().hasString(4242));
    EXPECT_TRUE(sr().loadString(4242).isEmpty());
    EXPECT_FALSE(sr().menu(4242));
    EXPECT_FALSE(sr().toolBar(4242));
    EXPECT_FALSE(sr().dialog(4242));
    EXPECT_TRUE(sr().accelerators(4242).isEmpty());
    EXPECT_TRUE(sr().bitmap(4242).isNull());
    EXPECT_TRUE(sr().icon(4242).isNull());
    EXPECT_TRUE(sr().iconImage(4242, QSize(16, 16)).isNull());
}

TEST(ResourceModuleBuiltIn, MenusHoldTheirItemsInOrder)
{
    const QStringList frame = {
        "&Fajl > Kraj = 57665",
        "&Vidi > &Toolbar = 59392",
        "&Vidi > &Statusna linija = 59393",
        "&Vidi > -",
        "&Vidi > &Pregled = 34007",
        "&Vidi > Opcije... = 34006",
        "&Vidi > Jezik/Language > Srpski = 34019",
        "&Vidi > Jezik/Language > English = 34018",
        "P&omoć > &O Quorvanel... = 57664",
    };
    EXPECT_EQ(flatMenu(sr(), ids::IDR_MAINFRAME), frame);

    const QStringList tray = {
        "_TRAY_ > &O Quorvanel... = 57664",
        "_TRAY_ > Opcije... = 34006",
        "_TRAY_ > -",
        "_TRAY_ > Prikaži glavni prozor = 34010*",
        "_TRAY_ > -",
        "_TRAY_ > Kraj = 57665",
    };
    EXPECT_EQ(flatMenu(sr(), ids::IDR_TRAY), tray);
    // The whole tray menu sits in a single top-level popup named "_TRAY_", which holds its six
    // entries.
    EXPECT_EQ(sr().menu(ids::IDR_TRAY)->size(), 1);

    const QStringList preview = {
        "&Fajl > Kraj = 57665",
        "&Vidi > &Toolbar = 59392",
        "&Vidi > &Statusna linija = 59393",
        "&Vidi > -",
        "&Vidi > &Zatvori = 57602",
        "&Vidi > Zatvori sve = 34002",
        "&Vidi > -",
        "&Vidi > &Pregled = 34007",
        "&Vidi > Opcije... = 34006",
        "&Vidi > Jezik/Language > Srpski = 34019",
        "&Vidi > Jezik/Language > English = 34018",
        "P&rozori > &Naslaži = 57650",
        "P&rozori > &Rasporedi = 57651",
        "P&rozori > -",
        "P&rozori > Rasporedi &ikone = 57649",
        "P&omoć > &O Quorvanel... = 57664",
    };
    EXPECT_EQ(flatMenu(sr(), ids::IDR_PREVIEW), preview);
}

TEST(ResourceModuleBuiltIn, ToolbarAndEveryCommandHaveAPrompt)
{
    const auto bar = sr().toolBar(ids::IDR_MAINFRAME);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->size, QSize(16, 16));
    // A 0 marks a separator between buttons and is skipped by the prompt loop below.
    EXPECT_EQ(bar->buttons, (QList<int>{34007, 0, 57650, 57651, 0, 57664}));

    QList<int> commands = bar->buttons;
    for (int menu : {ids::IDR_MAINFRAME, ids::IDR_TRAY, ids::IDR_PREVIEW})
        commands << commandIds(*sr().menu(menu));
    // Every toolbar button and every menu command needs a string that splits on '\n' into exactly
    // two non-empty parts, e.g. "Zatvori sve prikaze" and "Zatvori sve" for 34002.
    for (int id : commands) {
        if (id == 0)
            continue;
        SCOPED_TRACE(id);
        const QStringList prompt = sr().loadString(id).split(QLatin1Char('\n'));
        ASSERT_EQ(prompt.size(), 2);
        EXPECT_FALSE(prompt[0].isEmpty());
        EXPECT_FALSE(prompt[1].isEmpty());
    }
}

TEST(ResourceModuleBuiltIn, AcceleratorsMapKeysToCommands)
{
    QStringList keys;
    for (const auto& a : sr().accelerators(ids::IDR_MAINFRAME))
        keys << QStringLiteral("%1=%2").arg(a.key.toString(QKeySequence::PortableText)).arg(a.id);
    // The order is checked, and several commands have two keys, e.g. 57643 from both Ctrl+Z and
    // Alt+Backspace.
    const QStringList expected = {
        "Ctrl+N=57600",        "Ctrl+O=57601",    "Ctrl+S=57603",    "Ctrl+P=57607",   "Ctrl+Z=57643",
        "Alt+Backspace=57643", "Ctrl+X=57635",    "Shift+Del=57635", "Ctrl+C=57634",   "Ctrl+Ins=57634",
        "Ctrl+V=57637",        "Shift+Ins=57637", "F6=57680",        "Shift+F6=57681",
    };
    EXPECT_EQ(keys, expected);
}

TEST(ResourceModuleBuiltIn, BitmapsHaveTheirSizesAndNoAlpha)
{
    struct Case
    {
        int id;
        QSize size;
        bool alpha;
    };
    const Case cases[] = {
        {1111, {100, 70}, false},  {1119, {400, 283}, false}, {1120, {290, 72}, false},  {1125, {64, 16}, false},
        {1030, {64, 16}, false},   {1064, {64, 16}, true},    {1055, {64, 16}, false},   {1065, {64, 16}, false},
        {1109, {200, 150}, false}, {1039, {188, 235}, false}, {1122, {188, 235}, false}, {1041, {188, 235}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QImage image = sr().bitmap(c.id);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    }
    // The white of the notifier skin is cut away, so its corners must be pure white and its text
    // rectangle must not be.
    const QImage skin = sr().bitmap(ids::IDB_NOTIFIER_SKIN);
    // Pixel (0, 0) is a corner of the skin and pixel (50, 40) is inside its text rectangle.
    EXPECT_EQ(skin.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_NE(skin.pixelColor(50, 40), QColor(Qt::white));
    // The toolbar strip's key colour is exact magenta at each image's corner.
    const QImage strip = sr().bitmap(ids::IDB_TOOLBAR_HICOLOR);
    // 16 * i + 15 picks the last column of the i-th 16-pixel cell, so the columns checked are 15,
    // 31, 47 and 63.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strip.pixelColor(16 * i + 15, 0), QColor(0xFF, 0x00, 0xFF)) << i;
}

// Each icon must store both a 16 and a 32 pixel image, and iconImage must answer at the size asked
// for, including 48, which is not among the sizes checked as stored.
TEST(ResourceModuleBuiltIn, IconsCarryBothSizes)
{
    for (int id : {ids::IDI_MAINFRAME, ids::IDI_TRAY, ids::IDI_PREVIEW, ids::IDI_CAMERA, ids::IDR_CHECKPOINT,
                   ids::IDR_LIVE, ids::IDR_VIDEO}) {
        SCOPED_TRACE(id);
        const QIcon icon = sr().icon(id);
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
        EXPECT_EQ(sr().iconImage(id, QSize(16, 16)).size(), QSize(16, 16));
        EXPECT_EQ(sr().iconImage(id, QSize(48, 48)).size(), QSize(48, 48));
    }
    // iconIds() must list exactly these seven ids in ascending order.
    EXPECT_EQ(sr().iconIds(), (QList<int>{1030, 1032, 1070, 1072, 1091, 1106, 1113}));
}
