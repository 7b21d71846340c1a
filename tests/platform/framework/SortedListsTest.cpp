// The order of the sorted list boxes and combo boxes of a template: without regard to case, by the
// user's locale, equal strings in the order they came.
#include "QtPrinters.h"
#include "TemplateFixtures.h"
#include "WidgetItems.h"

#include "platform/framework/CListBox.h"
#include "platform/framework/DialogHost.h"

#include <QComboBox>
#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Host builds a template with a sorted drop-down-list combo (5), a sorted drop-down combo (6) and
// a sorted list box (7).
class Host
    : public QWidget
    , public DialogHost
{
public:
    Host()
        : DialogHost(this, dialog(1, "", QSize(120, 80),
                                  {control(5, "combo", "", QRect(0, 0, 40, 40), {"dropdownlist", "sort"}),
                                   control(6, "combo", "", QRect(0, 0, 40, 40), {"dropdown", "sort"}),
                                   control(7, "listbox", "", QRect(0, 40, 40, 40), {"sort"})}))
    {
    }
    using DialogHost::InstantiateTemplate;
};

using testsupport::Items;

// Reads a CListBox's texts in display order; the combos use the Items from testsupport.
QStringList Items(const CListBox* list)
{
    QStringList items;
    for (int i = 0; i < list->GetCount(); ++i)
        items << list->GetText(i);
    return items;
}

// Each test sets the default locale itself, and TearDown restores the one captured when the
// fixture was built, so no locale carries over.
class SortedLists : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(m_previous); }
    QLocale m_previous;
};

const QLocale kSerbian(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// The words begin with Serbian letters and with the Latin letters they build on, so the two
// locales order them differently.
const QStringList kSerbianWords{"žaba", "zec", "čas", "ćup", "cev", "šah", "sat", "đak", "dan"};

TEST_F(SortedLists, ComboAndListBoxOrderWithoutCaseByTheLocale)
{
    // Strings equal apart from case keep the order they were added: "zeta" before "Zeta" in the
    // first case, the reverse in the second.
    const struct
    {
        const char* name;
        QLocale locale;
        QStringList added;
        QStringList expected;
    } cases[] = {
        {"capitals among small letters", kEnglish, {"zeta", "Beta", "Zeta", "alfa"}, {"alfa", "Beta", "zeta", "Zeta"}},
        {"the same, the other way round", kEnglish, {"Zeta", "alfa", "zeta", "Beta"}, {"alfa", "Beta", "Zeta", "zeta"}},
        {"Serbian letters of their own",
         kSerbian,
         kSerbianWords,
         {"cev", "čas", "ćup", "dan", "đak", "sat", "šah", "zec", "žaba"}},
        {"the same words in English",
         kEnglish,
         kSerbianWords,
         {"čas", "cev", "ćup", "đak", "dan", "šah", "sat", "žaba", "zec"}},
        {"names with blanks and digits",
         kSerbian,
         {"Registracije 2026", "osoba", "Pregled", "Pokvaren", "a_b", "aXb"},
         {"a_b", "aXb", "osoba", "Pokvaren", "Pregled", "Registracije 2026"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        Host host;
        ASSERT_TRUE(host.InstantiateTemplate());
        auto* oneByOne = host.DlgItem<QComboBox>(5);
        auto* atOnce = host.DlgItem<QComboBox>(6);
        auto* list = host.DlgItem<CListBox>(7);
        ASSERT_TRUE(oneByOne && atOnce && list);
        // Combo 5 and the list get the items one at a time and combo 6 gets them all at once; all
        // three must end in the same order.
        for (const QString& text : c.added) {
            oneByOne->addItem(text);
            list->AddString(text);
        }
        atOnce->addItems(c.added);
        EXPECT_EQ(Items(oneByOne), c.expected);
        EXPECT_EQ(Items(atOnce), c.expected);
        EXPECT_EQ(Items(list), c.expected);
    }
}

TEST_F(SortedLists, TheChosenItemStaysChosenWhileOthersComeBeforeIt)
{
    // After the first two items the order is "Ime", "Sektor", so the chosen item sits at index 1.
    QLocale::setDefault(kSerbian);
    Host host;
    ASSERT_TRUE(host.InstantiateTemplate());
    auto* combo = host.DlgItem<QComboBox>(5);
    combo->addItems({"Sektor", "Ime"});
    combo->setCurrentIndex(combo->findText("Sektor"));
    int changes = 0;
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [&] { ++changes; });
    // The four new items push "Sektor" from index 1 to 4, yet currentIndexChanged must not fire;
    // "ime" goes after "Ime" because it came later.
    for (const char* name : {"DatumVreme", "čas", "ime", "Terminal"})
        combo->addItem(QString::fromUtf8(name));
    EXPECT_EQ(Items(combo), (QStringList{"čas", "DatumVreme", "Ime", "ime", "Sektor", "Terminal"}));
    EXPECT_EQ(combo->currentText(), "Sektor");
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_EQ(changes, 0) << "adding an item is no change of the selection";
}

// On a sorted combo the position passed to insertItem is ignored: each item lands at its sorted
// place and carries along the data given with it, its letter in upper case.
TEST_F(SortedLists, AnItemInsertedAnywhereTakesItsPlaceWithItsData)
{
    QLocale::setDefault(kSerbian);
    Host host;
    ASSERT_TRUE(host.InstantiateTemplate());
    auto* combo = host.DlgItem<QComboBox>(5);
    for (const char* name : {"b", "d", "f", "h"})
        combo->addItem(QString::fromLatin1(name), QString::fromLatin1(name).toUpper());
    combo->insertItem(0, QStringLiteral("g"), QStringLiteral("G"));
    combo->insertItem(3, QStringLiteral("a"), QStringLiteral("A"));
    combo->insertItem(combo->count(), QStringLiteral("e"), QStringLiteral("E"));
    const QStringList expected{"a", "b", "d", "e", "f", "g", "h"};
    EXPECT_EQ(Items(combo), expected);
    // Data is checked position by position, so each text and its data must have moved together.
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(combo->itemData(i).toString(), expected[i].toUpper()) << i;
}

} // namespace
