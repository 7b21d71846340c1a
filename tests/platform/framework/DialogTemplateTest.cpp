// Dialog units and the widgets made from a template.
#include "TemplateFixtures.h"

#include "platform/framework/CEdit.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/DialogBuilder.h"
#include "platform/framework/DialogHost.h"
#include "platform/framework/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

// With base units 7 and 14, x converts as x * 7 / 4 and y as y * 14 / 8. So 136 gives 238 and 53
// gives 92, since 92.75 is truncated.
TEST(DialogUnits, ConvertsWithBaseUnitsAndRoundsCornersNotSizes)
{
    const DialogUnits units(7, 14);
    EXPECT_EQ(units.toPixelsX(4), 7);
    EXPECT_EQ(units.toPixelsY(8), 14);
    EXPECT_EQ(units.toPixels(QSize(136, 53)), QSize(238, 92));
    // Both corners are converted: 1 du wide at x 1 ends at 2 * 7 / 4 = 3, so 2 px, not 7 / 4 = 1.
    EXPECT_EQ(units.toPixels(QRect(1, 1, 1, 1)), QRect(1, 1, 2, 2));
}

// Base units built from a font grow with its point size. Doubling from 8 to 16 points must raise
// both baseX and baseY.
TEST(DialogUnits, FontBaseUnitsGrowWithTheFont)
{
    QFont small(QStringLiteral("Tahoma"));
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(16);
    const DialogUnits a(small);
    const DialogUnits b(large);
    EXPECT_GT(a.baseX(), 0);
    EXPECT_GT(b.baseX(), a.baseX());
    EXPECT_GT(b.baseY(), a.baseY());
}

namespace {

class Host
    : public QWidget
    , public DialogHost
{
public:
    // Takes the template by value and moves it into DialogHost. The using line below makes
    // InstantiateTemplate callable from the tests.
    explicit Host(DialogTemplate t) : DialogHost(this, std::move(t)) {}
    using DialogHost::InstantiateTemplate;
};

// Fifteen controls, one of each kind the builder knows, in a fixed order. The label with id -1
// comes right before edit 11. Radios 20 and 21 start one group, and 22 and 23 start another
// because 22 has its own group style.
DialogTemplate sample()
{
    return dialog(
        500, "Sample", QSize(200, 150),
        {control(-1, "static", "&Naziv", QRect(5, 5, 40, 8)),
         control(11, "edit", "", QRect(50, 5, 100, 12), {"tabstop"}),
         control(12, "edit", "", QRect(5, 20, 100, 30), {"multiline"}),
         control(13, "button", "OK", QRect(5, 55, 50, 14), {"default"}),
         control(14, "check", "Check", QRect(5, 70, 50, 10), {"hidden"}),
         control(15, "combo", "", QRect(5, 85, 50, 40), {"dropdownlist", "disabled"}),
         control(16, "group", "Group", QRect(0, 95, 190, 50)),
         control(20, "radio", "A", QRect(5, 100, 40, 10), {"group"}), control(21, "radio", "B", QRect(5, 110, 40, 10)),
         control(22, "radio", "C", QRect(5, 120, 40, 10), {"group"}), control(23, "radio", "D", QRect(50, 120, 40, 10)),
         control(30, "datetime", "", QRect(100, 100, 60, 12), {"shortdate"}),
         control(31, "datetime", "", QRect(100, 115, 60, 12), {"time"}),
         control(32, "listview", "", QRect(100, 20, 90, 60), {"report", "ownerdata"}),
         control(33, "static", "", QRect(0, 146, 200, 1), {"etchedhorz"})});
}

} // namespace

TEST(DialogBuilder, CreatesEachKindWithIdNameAndGeometry)
{
    Host host(sample());
    ASSERT_TRUE(host.InstantiateTemplate());
    // The label with id -1 counts among the 15 controls, but GetDlgItem(-1) still returns nullptr.
    EXPECT_EQ(host.GetControls().size(), 15);
    const DialogUnits units = host.GetDialogUnits();

    struct Case
    {
        int id;
        const char* className;
    };
    // Edits without the multiline style become the framework's CEdit, and listviews become
    // CListCtrl. The other kinds map to plain Qt widgets.
    const Case cases[] = {{11, "platform::framework::CEdit"},
                          {12, "QPlainTextEdit"},
                          {13, "QPushButton"},
                          {14, "QCheckBox"},
                          {15, "QComboBox"},
                          {16, "QGroupBox"},
                          {20, "QRadioButton"},
                          {30, "QDateTimeEdit"},
                          {32, "platform::framework::CListCtrl"},
                          {33, "QFrame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget* w = host.GetDlgItem(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        // Each widget is named "ctl" plus its id and carries the id in the controlId property.
        EXPECT_EQ(w->objectName(), QStringLiteral("ctl%1").arg(c.id));
        EXPECT_EQ(w->property("controlId").toInt(), c.id);
        EXPECT_EQ(w->parentWidget(), &host); // a group box is not a parent
    }
    // Geometry is the template rectangle converted by the host's own dialog units.
    EXPECT_EQ(host.GetDlgItem(11)->geometry(), units.toPixels(QRect(50, 5, 100, 12)));
    EXPECT_EQ(host.GetDlgItem(-1), nullptr);
}

// The hidden, disabled and default styles carry over to the widgets. A label becomes the buddy of
// the control after it, and tab order follows template order. The date style shows only date
// sections. The time style shows only time sections and has no calendar popup.
TEST(DialogBuilder, HonoursStylesBuddiesAndTabOrder)
{
    Host host(sample());
    ASSERT_TRUE(host.InstantiateTemplate());
    // The host must be shown before isVisible can tell the hidden style apart from an unshown
    // window.
    host.show();
    EXPECT_FALSE(host.GetDlgItem(14)->isVisible());
    EXPECT_TRUE(host.GetDlgItem(13)->isVisible());
    EXPECT_FALSE(host.GetDlgItem(15)->isEnabled());
    EXPECT_TRUE(host.DlgItem<QPushButton>(13)->isDefault());

    auto* label = qobject_cast<QLabel*>(host.GetControls().first());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), host.GetDlgItem(11));
    EXPECT_EQ(host.GetDlgItem(11)->nextInFocusChain(), host.GetDlgItem(12));

    auto* date = host.DlgItem<QDateTimeEdit>(30);
    auto* time = host.DlgItem<QDateTimeEdit>(31);
    EXPECT_TRUE(date->displayedSections() & QDateTimeEdit::DateSections_Mask);
    EXPECT_FALSE(date->displayedSections() & QDateTimeEdit::TimeSections_Mask);
    EXPECT_FALSE(time->displayedSections() & QDateTimeEdit::DateSections_Mask);
    EXPECT_FALSE(time->calendarPopup());
}

// GetRadioGroup returns the same list for any member of a group. A radio with the group style
// starts a new group even when the one before it is also a radio.
TEST(DialogBuilder, RadioGroupsStartAtTheGroupStyle)
{
    Host host(sample());
    ASSERT_TRUE(host.InstantiateTemplate());
    EXPECT_EQ(host.GetRadioGroup(20).size(), 2);
    EXPECT_EQ(host.GetRadioGroup(22).size(), 2);
    EXPECT_EQ(host.GetRadioGroup(21), host.GetRadioGroup(20));

    // Clicking 20, then 22, then 21 shows that checking in one group clears only that group.
    host.DlgItem<QRadioButton>(20)->click();
    host.DlgItem<QRadioButton>(22)->click();
    host.DlgItem<QRadioButton>(21)->click();
    EXPECT_FALSE(host.DlgItem<QRadioButton>(20)->isChecked()); // same group as 21
    EXPECT_TRUE(host.DlgItem<QRadioButton>(22)->isChecked());  // other group untouched
}

// With no group style anywhere, all radios fall into a single group.
TEST(DialogBuilder, RadiosWithoutGroupStyleFormOneGroup)
{
    Host host(dialog(1, "", QSize(50, 50),
                     {control(1, "radio", "A", QRect(0, 0, 10, 10)), control(2, "radio", "B", QRect(0, 10, 10, 10))}));
    ASSERT_TRUE(host.InstantiateTemplate());
    EXPECT_EQ(host.GetRadioGroup(1).size(), 2);
}

// Two ways to replace a generic control. SubclassDlgItem registers a class for id 13 before
// instantiation, and a CreateControl override returns a widget for id 11. For every other id the
// override returns nullptr, so 12 is still built as the usual QPlainTextEdit. A replaced control
// still gets its controlId.
TEST(DialogBuilder, RegisteredFactoriesReplaceTheGenericControl)
{
    class Bold : public QLabel
    {
    public:
        using QLabel::QLabel;
    };
    class CustomHost : public Host
    {
    public:
        using Host::Host;
        QWidget* CreateControl(const DialogControl& c, QWidget* parent) override
        {
            return c.id == 11 ? new QComboBox(parent) : nullptr;
        }
    };
    CustomHost host(sample());
    host.SubclassDlgItem<Bold>(13);
    ASSERT_TRUE(host.InstantiateTemplate());
    EXPECT_NE(dynamic_cast<Bold*>(host.GetDlgItem(13)), nullptr);
    EXPECT_NE(host.DlgItem<QComboBox>(11), nullptr);
    EXPECT_EQ(host.GetDlgItem(13)->property("controlId").toInt(), 13);
    EXPECT_NE(host.DlgItem<QPlainTextEdit>(12), nullptr);
}

// With the sort style, items added from code after instantiation are kept in order: the three
// names end up sorted alphabetically.
TEST(DialogBuilder, SortedComboKeepsItemsAddedFromCode)
{
    Host host(dialog(1, "", QSize(50, 50), {control(5, "combo", "", QRect(0, 0, 40, 40), {"dropdownlist", "sort"})}));
    ASSERT_TRUE(host.InstantiateTemplate());
    auto* combo = host.DlgItem<QComboBox>(5);
    for (const char* name : {"Petrović", "Anić", "Marković"})
        combo->addItem(QString::fromUtf8(name));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Anić"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Petrović"));
}

// The id 987654 names no template. Instantiation fails, items are null and UpdateData fails.
TEST(DialogHost, MissingTemplateFailsAndItemsAreNull)
{
    class IdHost
        : public QWidget
        , public DialogHost
    {
    public:
        IdHost() : DialogHost(this, 987654) {}
        using DialogHost::InstantiateTemplate;
    } host;
    EXPECT_FALSE(host.InstantiateTemplate());
    EXPECT_EQ(host.GetDlgItem(1), nullptr);
    EXPECT_FALSE(host.UpdateData(true));
}

// Handlers mapped before instantiation are stored and connected once the controls exist.
TEST(DialogHost, MapEntriesRegisteredEarlyConnectOnInstantiation)
{
    Host host(sample());
    int clicks = 0;
    int edits = 0;
    host.MapClicked(13, [&] { ++clicks; });
    host.MapEditChange(11, [&] { ++edits; });
    ASSERT_TRUE(host.InstantiateTemplate());
    host.DlgItem<QPushButton>(13)->click();
    host.SetDlgItemText(11, QStringLiteral("x"));
    host.SetDlgItemText(11, QStringLiteral("x")); // same text: no change notification
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(host.GetDlgItemText(11), QStringLiteral("x"));
}

// The password style gives a CEdit that masks with '*'. A null password char turns masking off,
// and '#' changes only what is shown, never the stored text. The list style words map to LVS_
// bits, with "border" not among them, and nocolumnheader hides the horizontal header.
TEST(DialogBuilder, PasswordEditsAndListsThatHoldTheirItems)
{
    Host host(dialog(501, "Styles", QSize(200, 100),
                     {control(40, "edit", "", QRect(5, 5, 60, 14), {"password", "autohscroll", "border"}),
                      control(41, "edit", "", QRect(5, 25, 60, 14), {"autohscroll"}),
                      control(42, "listview", "", QRect(70, 5, 100, 60),
                              {"report", "singlesel", "showselalways", "nocolumnheader", "border"})}));
    ASSERT_TRUE(host.InstantiateTemplate());
    host.show();
    auto* password = host.DlgItem<CEdit>(40);
    ASSERT_NE(password, nullptr);
    password->setText(QStringLiteral("tajna"));
    EXPECT_EQ(password->GetPasswordChar(), QLatin1Char('*'));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->displayText(), QStringLiteral("*****"));
    password->SetPasswordChar(QChar());
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->displayText(), QStringLiteral("tajna"));
    password->SetPasswordChar(QLatin1Char('#'));
    EXPECT_EQ(password->displayText(), QStringLiteral("#####"));
    EXPECT_EQ(password->text(), QStringLiteral("tajna"));

    auto* plain = host.DlgItem<CEdit>(41);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(plain->GetPasswordChar().isNull());

    auto* list = host.DlgItem<CListCtrl>(42);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetStyle(), LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER);
    list->InsertColumn(0, QString(), LVCFMT_LEFT, 48);
    // InsertItem returns the row it inserted at, here 0 for the first row.
    EXPECT_EQ(list->InsertItem(0, QStringLiteral("03")), 0);
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("03"));
    EXPECT_TRUE(list->horizontalHeader()->isHidden());
}

// The group box comes after the button in the template and covers it, yet childAt at the button's
// centre still returns the button, so the box does not take the button's mouse input.
TEST(DialogBuilder, GroupBoxesDeclaredLastLetTheMouseThrough)
{
    Host host(dialog(
        502, "Groups", QSize(120, 60),
        {control(50, "button", "+", QRect(10, 15, 20, 14)), control(-1, "group", "Kamere", QRect(3, 3, 110, 50))}));
    ASSERT_TRUE(host.InstantiateTemplate());
    host.show();
    QWidget* button = host.GetDlgItem(50);
    EXPECT_EQ(host.childAt(button->geometry().center()), button);
}
