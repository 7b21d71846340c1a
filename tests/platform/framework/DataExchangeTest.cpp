// Data exchange round trips for each kind of control.
#include "TemplateFixtures.h"

#include "platform/framework/CListCtrl.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;
using platform::oleauto::COleDateTime;

namespace {

// Holds one control of each kind the exchange supports. The radios 5 to 7 form one group because 5
// has the group style, so DDX_Radio on id 5 maps the group to an index from 0 to 2, and -1 means
// none. Control 12 is never exchanged here.
class Form
    : public QWidget
    , public DialogHost
{
public:
    Form()
        : DialogHost(
            this,
            dialog(600, "Form", QSize(200, 150),
                   {control(1, "edit", "", QRect(0, 0, 50, 12)),
                    control(2, "edit", "", QRect(0, 15, 50, 30), {"multiline"}),
                    control(3, "static", "", QRect(0, 50, 50, 8)), control(4, "check", "C", QRect(0, 60, 50, 10)),
                    control(5, "radio", "A", QRect(0, 70, 20, 10), {"group"}),
                    control(6, "radio", "B", QRect(20, 70, 20, 10)), control(7, "radio", "C", QRect(40, 70, 20, 10)),
                    control(8, "combo", "", QRect(0, 85, 50, 40), {"dropdownlist"}),
                    control(9, "datetime", "", QRect(60, 0, 50, 12), {"shortdate"}),
                    control(10, "datetime", "", QRect(60, 15, 50, 12), {"time"}),
                    control(11, "button", "Go", QRect(60, 30, 50, 14)),
                    control(12, "listview", "", QRect(60, 50, 50, 50))}))
    {
        InstantiateTemplate();
        // The combo exists only after instantiation, so its three items are added afterwards. That
        // makes 0 to 2 the valid indices.
        DlgItem<QComboBox>(8)->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1, m_strLine);
        DDX_Text(pDX, 2, m_strMulti);
        DDX_Text(pDX, 3, m_strStatic);
        DDX_Check(pDX, 4, m_nCheck);
        // The radio value is a position within the group that starts at id 5. For example, 2
        // checks control 7.
        DDX_Radio(pDX, 5, m_nRadio);
        DDX_CBIndex(pDX, 8, m_nCombo);
        DDX_DateTimeCtrl(pDX, 9, m_date);
        DDX_DateTimeCtrl(pDX, 10, m_time);
        // DDX_Control binds the pointer member to the widget with id 11 rather than exchanging a
        // value.
        DDX_Control(pDX, 11, m_btn);
    }

    QString m_strLine, m_strMulti, m_strStatic;
    int m_nCheck = 0;
    int m_nRadio = -1;
    int m_nCombo = -1;
    COleDateTime m_date;
    COleDateTime m_time;
    QPushButton* m_btn = nullptr;
};

} // namespace

// Writes each member to its control, changes the controls by hand, then reads them back.
TEST(DataExchange, TextCheckRadioComboRoundTrip)
{
    Form form;
    form.m_strLine = QStringLiteral("Provider=PostgreSQL;Server='x'");
    form.m_strMulti = QStringLiteral("one\ntwo");
    form.m_strStatic = QStringLiteral("Ručno");
    form.m_nCheck = 1;
    form.m_nRadio = 2;
    form.m_nCombo = 1;
    ASSERT_TRUE(form.UpdateData(false));
    EXPECT_EQ(form.DlgItem<QLineEdit>(1)->text(), form.m_strLine);
    EXPECT_EQ(form.DlgItem<QPlainTextEdit>(2)->toPlainText(), form.m_strMulti);
    EXPECT_EQ(form.GetDlgItemText(3), QStringLiteral("Ručno"));
    EXPECT_TRUE(form.DlgItem<QCheckBox>(4)->isChecked());
    EXPECT_TRUE(form.DlgItem<QRadioButton>(7)->isChecked());
    EXPECT_EQ(form.DlgItem<QComboBox>(8)->currentIndex(), 1);
    EXPECT_EQ(form.m_btn, form.GetDlgItem(11));

    form.DlgItem<QLineEdit>(1)->setText(QStringLiteral("edited"));
    form.DlgItem<QCheckBox>(4)->setChecked(false);
    // Clicking radio 5 unchecks 7 because they share a group, so the read gives index 0.
    form.DlgItem<QRadioButton>(5)->click();
    form.DlgItem<QComboBox>(8)->setCurrentIndex(2);
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.m_strLine, QStringLiteral("edited"));
    EXPECT_EQ(form.m_nCheck, 0);
    EXPECT_EQ(form.m_nRadio, 0);
    EXPECT_EQ(form.m_nCombo, 2);
}

// An index with no matching item writes "nothing selected", so reading back gives -1. For example,
// combo index 3 with only three items, radio index 3 in a group of three, or combo -5 all read
// back as -1, while the other control keeps its valid value.
TEST(DataExchange, NoneSelectedAndOutOfRangeValues)
{
    struct Case
    {
        const char* name;
        int radio;
        int combo;
        int wantRadio;
        int wantCombo;
    };
    const Case cases[] = {{"none", -1, -1, -1, -1},
                          {"combo past the end", 0, 3, 0, -1},
                          {"radio past the group", 3, 0, -1, 0},
                          {"negative combo", 1, -5, 1, -1}};
    Form form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.m_nRadio = 1; // a checked radio first, to see it cleared
        form.m_nCombo = 1;
        // The return value is not checked in this loop; only the members read back are compared.
        form.UpdateData(false);
        form.m_nRadio = c.radio;
        form.m_nCombo = c.combo;
        form.UpdateData(false);
        // Both members are set to 99 before reading, so the values compared come from the controls
        // and not from earlier assignments.
        form.m_nRadio = 99;
        form.m_nCombo = 99;
        form.UpdateData(true);
        EXPECT_EQ(form.m_nRadio, c.wantRadio);
        EXPECT_EQ(form.m_nCombo, c.wantCombo);
    }
}

// The date picker replaces only the date, and the time picker only the time of day. So 13:45
// survives the date edit, and 2023-12-31 survives the time edit.
TEST(DataExchange, DatePickerKeepsTimeAndTimePickerKeepsDate)
{
    Form form;
    form.m_date = COleDateTime(2024, 2, 29, 13, 45, 0);
    form.m_time = COleDateTime(2023, 12, 31, 23, 59, 30);
    ASSERT_TRUE(form.UpdateData(false));
    EXPECT_EQ(form.DlgItem<QDateTimeEdit>(9)->date(), QDate(2024, 2, 29));
    EXPECT_EQ(form.DlgItem<QDateTimeEdit>(10)->time(), QTime(23, 59, 30));

    form.DlgItem<QDateTimeEdit>(9)->setDate(QDate(2024, 3, 1));
    form.DlgItem<QDateTimeEdit>(10)->setTime(QTime(8, 0, 0));
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.m_date, COleDateTime(2024, 3, 1, 13, 45, 0));
    EXPECT_EQ(form.m_time, COleDateTime(2023, 12, 31, 8, 0, 0));
}

// The members do not change between the three writes. The third write must still restore what the
// operator typed over: 2024-02-29 instead of 2024-03-01, and 23:59:30 instead of 08:00.
TEST(DataExchange, WritingTheSameValueAgainPutsBackWhatTheOperatorChanged)
{
    Form form;
    form.m_date = COleDateTime(2024, 2, 29, 13, 45, 0);
    form.m_time = COleDateTime(2023, 12, 31, 23, 59, 30);
    ASSERT_TRUE(form.UpdateData(false));
    ASSERT_TRUE(form.UpdateData(false));
    form.DlgItem<QDateTimeEdit>(9)->setDate(QDate(2024, 3, 1));
    form.DlgItem<QDateTimeEdit>(10)->setTime(QTime(8, 0, 0));
    ASSERT_TRUE(form.UpdateData(false));
    EXPECT_EQ(form.DlgItem<QDateTimeEdit>(9)->date(), QDate(2024, 2, 29));
    EXPECT_EQ(form.DlgItem<QDateTimeEdit>(10)->time(), QTime(23, 59, 30));
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.m_date, COleDateTime(2024, 2, 29, 13, 45, 0));
    EXPECT_EQ(form.m_time, COleDateTime(2023, 12, 31, 23, 59, 30));
}

// Writing a null date does not change the picker, which keeps showing 2020-05-05 from the first
// write.
TEST(DataExchange, InvalidDateLeavesThePicker)
{
    Form form;
    form.m_date = COleDateTime(2020, 5, 5, 0, 0, 0);
    form.UpdateData(false);
    form.m_date = COleDateTime::Null();
    form.UpdateData(false);
    EXPECT_EQ(form.DlgItem<QDateTimeEdit>(9)->date(), QDate(2020, 5, 5));
}

// Binding a list control pointer to the edit with id 1 makes the whole transfer fail and sets the
// pointer to nullptr.
TEST(DataExchange, ControlOfTheWrongClassFailsTheTransfer)
{
    class Wrong : public Form
    {
    public:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1, m_list); }
        // A non-null marker that is never dereferenced, so the nullptr check shows the failed bind
        // overwrote it.
        CListCtrl* m_list = reinterpret_cast<CListCtrl*>(1);
    } form;
    EXPECT_FALSE(form.UpdateData(false));
    EXPECT_EQ(form.m_list, nullptr);
}
