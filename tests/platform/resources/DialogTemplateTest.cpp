// Dialog templates: captions, sizes, fonts and the controls with their ids, rectangles and styles.
#include "platform/resources/ResourceModule.h"

#include <gtest/gtest.h>

using platform::resources::DialogTemplate;
using platform::resources::ResourceModule;

namespace {

// Expected header of one dialog; each row is compared field by field against
// ResourceModule::builtIn().dialog(id), and the row also fixes how many controls the template must
// hold.
struct Header
{
    int id;
    const char* caption;
    QSize size;
    const char* font;
    // Compared as an ordered QStringList, so the same styles listed in another order fail the
    // check.
    QStringList styles;
    // Checked against controls.size(), so adding or removing a control in a listed dialog means
    // changing this count too; for dialog 1001 the id list in EveryControlIdOfTheFormIsPresentOnce
    // must change with it.
    int controlCount;
};

// Expected state of one control, found by its position in the dialog's control list rather than by
// id, so a row checks the control's place in the order as well as its content.
struct ControlCase
{
    int dialog;
    int index; // position in template (tab) order
    // -1 appears for the group box and the etched line of dialog 1121, so ids are not unique
    // within a dialog and cannot serve to locate a row.
    int id;
    const char* kind;
    const char* text;
    // Built with QRect(x, y, width, height), so {10, 10, 116, 8} is a rectangle 116 wide and 8
    // high whose top-left corner is at (10, 10); the comparison is exact.
    QRect rect;
    QStringList styles;
};

} // namespace

// Checks every listed header, then checks that dialogIds() returns exactly these twenty ids in
// ascending order, although the table lists them unsorted.
TEST(DialogTemplates, HeadersMatch)
{
    const Header headers[] = {
        {1113, "Quorvanel - Odloženi početak", {136, 53}, "Tahoma", {"popup", "visible", "caption"}, 2},
        {1003, "About Quorvanel", {193, 137}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 6},
        {129, "Zaključavanje", {186, 50}, "MS Sans Serif", {"popup", "caption", "sysmenu", "modalframe"}, 3},
        {1001, "", {472, 118}, "Tahoma", {"child"}, 31},
        {1121, "Filter", {205, 175}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 14},
        {1002, "Baza podataka", {217, 103}, "Tahoma", {"child", "caption"}, 8},
        {1067, "Fotografije", {217, 71}, "Tahoma", {"child", "caption"}, 3},
        {1057, "Baza podataka", {186, 98}, "MS Sans Serif", {"popup", "caption", "sysmenu", "modalframe"}, 5},
        {1145, "Dialog", {246, 95}, "MS Sans Serif", {"popup", "caption", "sysmenu", "modalframe"}, 3},
        {106, "Razno", {217, 98}, "Tahoma", {"child", "caption"}, 6},
        {1096, "Video folderi", {208, 138}, "Tahoma", {"child", "caption"}, 10},
        {1115, "Živi prikaz", {247, 209}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 28},
        {1150, "Dialog", {186, 95}, "MS Sans Serif", {"popup", "caption", "sysmenu", "modalframe"}, 2},
        {1100, "Kamere", {217, 129}, "MS Sans Serif", {"child", "disabled", "caption"}, 19},
        {1101, "Kamera", {133, 137}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 10},
        {1104, "Terminal", {124, 65}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 6},
        {1107, "Događaj", {154, 79}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 8},
        {1043, "Učitavanje na početku", {250, 134}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 8},
        {1061, "Izbor računara", {160, 98}, "Tahoma", {"popup", "caption", "sysmenu", "modalframe"}, 3},
        {1142,
         "Korisnička baza podataka",
         {427, 274},
         "MS Sans Serif",
         {"popup", "modalframe", "caption", "sysmenu"},
         39},
    };
    // The rows are independent, so their order in the table does not matter.
    for (const Header& h : headers) {
        // The loop runs twenty times, so the id is attached to each failure to show which dialog
        // broke.
        SCOPED_TRACE(h.id);
        const auto t = ResourceModule::builtIn().dialog(h.id);
        // Stops this test at the first missing dialog, because the lines below dereference t.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->id, h.id);
        // Captions hold non-ASCII letters such as "č" and "ž", which only come out right when the
        // UTF-8 bytes of the literal are decoded as UTF-8; dialog 1001 is expected to have an
        // empty caption.
        EXPECT_EQ(t->caption, QString::fromUtf8(h.caption));
        EXPECT_EQ(t->size, h.size);
        EXPECT_EQ(t->fontFace, QLatin1String(h.font));
        // Each listed dialog is expected at 8 points, so the point size has no column in Header.
        EXPECT_EQ(t->fontPointSize, 8);
        EXPECT_EQ(t->styles, h.styles);
        EXPECT_EQ(t->controls.size(), h.controlCount);
    }
    EXPECT_EQ(ResourceModule::builtIn().dialogIds(),
              (QList<int>{106,  129,  1001, 1002, 1003, 1043, 1057, 1061, 1067, 1096,
                          1100, 1101, 1104, 1107, 1113, 1115, 1121, 1142, 1145, 1150}));
}

// Combo boxes on dialog 1115 keep their list items in stored order, while a control that has no
// items gives an empty list.
TEST(DialogTemplates, CombosCarryTheirItemsInOrder)
{
    const auto live = ResourceModule::builtIn().dialog(1115);
    ASSERT_TRUE(live);
    ASSERT_TRUE(live->control(10159));
    EXPECT_EQ(live->control(10159)->items, (QStringList{"Najbolji", "Dobar", "Loš", "Veoma loš"}));
    ASSERT_TRUE(live->control(10163));
    // Only the count (16) and the first item of this list are pinned, so the items in between may
    // change without failing the test.
    EXPECT_EQ(live->control(10163)->items.size(), 16);
    EXPECT_EQ(live->control(10163)->items.first(), QStringLiteral("01"));
    EXPECT_EQ(live->control(10148)->kind, QStringLiteral("ipaddress"));
    EXPECT_TRUE(live->control(10149)->items.isEmpty());
}

// Checks chosen controls by their position, so reordering controls inside a dialog fails here even
// when every id, text and rectangle stays the same.
TEST(DialogTemplates, ControlsCarryIdsRectsAndStyles)
{
    // Rows may come in any order and several may name the same dialog; each row is located by its
    // dialog and index pair.
    const ControlCase cases[] = {
        {1113, 0, 10147, "static", "0", {10, 10, 116, 8}, {"center"}},
        {1043,
         1,
         10017,
         "listbox",
         "",
         {6, 18, 237, 69},
         {"notify", "sort", "nointegralheight", "extendedsel", "vscroll", "border", "tabstop"}},
        {1061,
         2,
         10025,
         "listbox",
         "",
         {6, 6, 147, 67},
         {"notify", "sort", "nointegralheight", "vscroll", "disablenoscroll", "border", "tabstop"}},
        {1113, 1, 2, "button", "Pokreni odmah", {43, 30, 50, 14}, {"default", "tabstop"}},
        {129, 0, 1001, "static", "Zaključavanje radne stanice za %d sekundi...", {7, 8, 172, 8}, {"left"}},
        {129, 1, 1002, "button", "Zaklučaj odmah", {37, 28, 60, 14}, {"default", "tabstop"}},
        {129, 2, 2, "button", "Odustani", {103, 28, 50, 14}, {"tabstop"}},
        {1001,
         0,
         10035,
         "listview",
         "",
         {3, 39, 297, 78},
         {"report", "singlesel", "showselalways", "ownerdata", "nosortheader", "border", "tabstop"}},
        {1001, 2, 10076, "datetime", "", {17, 3, 67, 15}, {"shortdate", "rightalign", "tabstop"}},
        {1001, 3, 10077, "datetime", "", {90, 3, 54, 15}, {"time", "updown", "rightalign", "tabstop"}},
        {1001, 8, 1078, "button", "&Osveži", {152, 21, 45, 14}, {"tabstop"}},
        {1001, 9, 10038, "static", "", {304, 5, 168, 52}, {"blackrect"}},
        {1001, 11, 10111, "button", "&Prikaži", {307, 3, 45, 14}, {"hidden", "disabled", "tabstop"}},
        {1001, 20, 10097, "static", "Događaj", {361, 84, 28, 8}, {"left"}},
        {1001,
         25,
         10138,
         "combo",
         "",
         {337, 21, 129, 48},
         {"hidden", "disabled", "dropdownlist", "sort", "vscroll", "tabstop"}},
        {1001, 26, 10139, "static", "", {301, 3, 1, 114}, {"etchedvert"}},
        {1001, 30, 10217, "static", "Vrata", {395, 103, 18, 8}, {"left"}},
        {1121, 0, -1, "group", "", {6, 6, 192, 105}, {}},
        {1121, 3, 10183, "radio", "&Osoba", {30, 42, 37, 10}, {"auto", "group", "tabstop"}},
        {1121, 9, 10179, "check", "&Ne-ID registracije (senzori, alarmi,...)", {6, 117, 136, 10}, {"auto", "tabstop"}},
        {1121, 11, 1, "button", "U redu", {93, 156, 50, 14}, {"default", "tabstop"}},
        {1121, 13, -1, "static", "", {6, 132, 192, 1}, {"etchedhorz"}},
        {1002, 1, 10026, "edit", "", {5, 20, 204, 60}, {"multiline", "wantreturn", "vscroll", "border", "tabstop"}},
        {1002, 4, 10028, "button", "Definiši polja u korisničkoj bazi", {5, 85, 130, 14}, {"hidden", "tabstop"}},
        {1002, 6, 10205, "radio", "Korisnička baza", {75, 23, 63, 10}, {"hidden", "auto"}},
        {1067, 1, 10028, "edit", "", {5, 35, 205, 14}, {"autohscroll", "border", "tabstop"}},
        {1067, 2, 10029, "button", "...", {190, 55, 22, 14}, {"default", "tabstop"}},
        {1057, 2, 10021, "edit", "", {6, 6, 171, 42}, {"multiline", "wantreturn", "readonly", "vscroll", "border"}},
        {1057, 3, 10022, "button", "Izmeni...", {129, 54, 50, 14}, {"tabstop"}},
        {1145, 2, 10209, "activex", "{8D58D690-6B71-4EE8-85AD-006DB0287BF1}", {7, 7, 153, 69}, {"tabstop"}},
    };
    for (const ControlCase& c : cases) {
        // The trace names both the dialog and the control id, because the index alone does not
        // show which control failed.
        SCOPED_TRACE(QStringLiteral("dialog %1 control %2").arg(c.dialog).arg(c.id).toStdString());
        const auto t = ResourceModule::builtIn().dialog(c.dialog);
        ASSERT_TRUE(t);
        // Guards the index, so that controls[c.index] below never reads past the end of a shorter
        // list.
        ASSERT_LT(c.index, t->controls.size());
        const auto& control = t->controls[c.index];
        EXPECT_EQ(control.id, c.id);
        EXPECT_EQ(control.kind, QLatin1String(c.kind));
        // Texts keep the '&' mnemonic marker as stored, e.g. "&Osveži"; fromUtf8 is needed for the
        // non-ASCII letters.
        EXPECT_EQ(control.text, QString::fromUtf8(c.text));
        EXPECT_EQ(control.rect, c.rect);
        EXPECT_EQ(control.styles, c.styles);
    }
}

// The hosted control 10209 of dialog 1145 keeps stored state in its data field, while control 1 of
// the same dialog keeps none.
TEST(DialogTemplates, AHostedControlCarriesItsStoredState)
{
    const auto t = ResourceModule::builtIn().dialog(1145);
    ASSERT_TRUE(t);
    const auto* control = t->control(10209);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, QStringLiteral("activex"));
    // The data is only expected to start with '{' and to contain the "connection":"LAN" pair, so
    // other contents may change; on failure the whole stored text is printed.
    EXPECT_TRUE(control->data.startsWith('{') && control->data.contains("\"connection\":\"LAN\""))
        << control->data.toStdString();
    EXPECT_TRUE(t->control(1)->data.isEmpty());
}

// Picture controls name an image id and say whether it is a bitmap or an icon, on the About dialog
// and on the form 1001.
TEST(DialogTemplates, PicturesNameTheirImages)
{
    const auto about = ResourceModule::builtIn().dialog(1003);
    ASSERT_TRUE(about);
    // The first control of dialog 1003 is bitmap 1120 with rectangle (0, 0, 193, 44); its width of
    // 193 equals the dialog width of 193 in HeadersMatch.
    EXPECT_EQ(about->controls[0].image, 1120);
    EXPECT_EQ(about->controls[0].imageKind, QStringLiteral("bitmap"));
    EXPECT_EQ(about->controls[0].rect, QRect(0, 0, 193, 44));
    EXPECT_EQ(about->controls[1].image, 1030);
    EXPECT_EQ(about->controls[1].imageKind, QStringLiteral("icon"));
    // Both lookups are asserted first, because control() answers a pointer and the next line
    // dereferences it.
    ASSERT_TRUE(about->control(10013));
    ASSERT_TRUE(about->control(1));
    EXPECT_TRUE(about->control(1)->hasStyle(QStringLiteral("default")));

    const auto form = ResourceModule::builtIn().dialog(1001);
    ASSERT_TRUE(form);
    const auto* camera = form->control(10142);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->image, 1106);
    EXPECT_EQ(camera->imageKind, QStringLiteral("icon"));
    // The camera icon is kept in the template but carries the hidden style.
    EXPECT_TRUE(camera->hasStyle(QStringLiteral("hidden")));
    EXPECT_EQ(camera->rect, QRect(448, 3, 20, 20));
}

// Compares the full id list of form 1001 in template order, so a missing, duplicated or reordered
// control fails; the 31 ids match its controlCount of 31.
TEST(DialogTemplates, EveryControlIdOfTheFormIsPresentOnce)
{
    const auto form = ResourceModule::builtIn().dialog(1001);
    ASSERT_TRUE(form);
    const QList<int> expected = {10035, 1079,  10076, 10077, 10169, 10080, 1077,  1080,  1078,  10038, 10081,
                                 10111, 10089, 10090, 10091, 10092, 10093, 10094, 10095, 10096, 10097, 10098,
                                 10112, 10126, 10137, 10138, 10139, 10142, 10143, 10218, 10217};
    QList<int> actual;
    for (const auto& c : form->controls)
        actual << c.id;
    EXPECT_EQ(actual, expected);
}
