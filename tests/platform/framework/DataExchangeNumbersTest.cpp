// Numbers in edits: the exchange, the range checks and the framework's messages.
#include "TemplateFixtures.h"

#include "platform/framework/DataExchangeNumbers.h"
#include "platform/framework/DialogHost.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Two numeric edits and a check box. Each DDX_Text is followed by its range check, so a value is
// validated right after it is read.
class NumbersForm
    : public QWidget
    , public DialogHost
{
public:
    NumbersForm()
        : DialogHost(this,
                     dialog(601, "Form", QSize(200, 60),
                            {control(1, "edit", "", QRect(0, 0, 50, 12)), control(2, "edit", "", QRect(0, 15, 50, 12)),
                             control(3, "check", "C", QRect(0, 30, 50, 10))}))
    {
        // The controls are built in the constructor, so every test can reach the edits through
        // Edit(id).
        InstantiateTemplate();
    }

    // The exchange runs in this order: seconds, offset, flag. The last test relies on the order,
    // because nothing after the first failing edit is read.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1, m_nSeconds);
        // The bounds are inclusive. 86400 passes, while 86401 is refused but has already been
        // stored in the member.
        DDV_MinMaxUInt(pDX, m_nSeconds, 1, 86400);
        DDX_Text(pDX, 2, m_nOffset);
        DDV_MinMaxInt(pDX, m_nOffset, -5, 5);
        DDX_Check(pDX, 3, m_bFlag);
    }

    QLineEdit* Edit(int id) const { return DlgItem<QLineEdit>(id); }

    // These starting values are what a member keeps when its text is not read at all, as opposed
    // to read and then refused by the range check.
    unsigned m_nSeconds = 60;
    int m_nOffset = -3;
    bool m_bFlag = false;
};

// Each test runs with the message box replaced by a recorder. The form is shown and made active so
// that focus checks after a failure mean something.
class Numbers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each message box call records its text and type and returns IDOK, so no real box blocks
        // the test.
        SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            m_messages << text;
            m_types << type;
            return IDOK;
        });
        m_form.show();
        // QApplication::focusWidget only reports focus inside the active window, so the form must
        // be made active.
        QApplication::setActiveWindow(&m_form);
    }
    // Passing an empty function removes the test hook after each test.
    void TearDown() override { SetMessageBoxForTesting({}); }

    NumbersForm m_form;
    QStringList m_messages;
    QList<unsigned> m_types;
};

// Writing to the controls turns the unsigned 60 and the signed -3 into plain decimal texts.
TEST_F(Numbers, ValuesGoToTheEditsAsDecimalTexts)
{
    ASSERT_TRUE(m_form.UpdateData(false));
    EXPECT_EQ(m_form.Edit(1)->text(), QStringLiteral("60"));
    EXPECT_EQ(m_form.Edit(2)->text(), QStringLiteral("-3"));
}

// The unsigned edit accepts surrounding whitespace and a leading plus. A number that fits in
// unsigned is stored even when it is outside 1..86400 and is then refused with the range message.
// Any other text leaves the member at 60 and gives the "positive integer" message. That covers
// 4294967296 (one past the largest 32-bit value), a minus sign, hex, two numbers and an empty
// text.
TEST_F(Numbers, UnsignedTextsAreReadOrRefusedWithTheFrameworksMessage)
{
    struct Case
    {
        const char* text;
        bool ok;
        unsigned value; // the member afterwards: a number out of range is read, a text that is none is not
        const char* message;
    };
    const Case cases[] = {
        {"1", true, 1, ""},
        {"86400", true, 86400, ""},
        {"  42\t", true, 42, ""},
        {"+7", true, 7, ""},
        {"0", false, 0, "Unesite ceo broj između 1 i 86400."},
        {"86401", false, 86401, "Unesite ceo broj između 1 i 86400."},
        {"4294967295", false, 4294967295u, "Unesite ceo broj između 1 i 86400."},
        {"4294967296", false, 60, "Unesite pozitivan ceo broj."},
        {"abc", false, 60, "Unesite pozitivan ceo broj."},
        {"", false, 60, "Unesite pozitivan ceo broj."},
        {"-1", false, 60, "Unesite pozitivan ceo broj."},
        {"1 2", false, 60, "Unesite pozitivan ceo broj."},
        {"0x10", false, 60, "Unesite pozitivan ceo broj."},
    };
    // "0" lies inside -5..5, so in these cases only edit 1 can fail.
    m_form.Edit(2)->setText(QStringLiteral("0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_messages.clear();
        m_types.clear();
        // The member is reset before each case so the value check shows whether this case's text
        // was read.
        m_form.m_nSeconds = 60;
        // Focus starts on edit 2, so finding it on edit 1 after a failure proves the failure moved
        // it there.
        m_form.Edit(2)->setFocus();
        m_form.Edit(1)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(m_form.UpdateData(true), c.ok);
        EXPECT_EQ(m_form.m_nSeconds, c.value);
        if (c.ok) {
            EXPECT_TRUE(m_messages.isEmpty());
            continue;
        }
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_EQ(m_messages.first(), QString::fromUtf8(c.message));
        EXPECT_EQ(m_types.first(), MB_ICONEXCLAMATION);
        EXPECT_EQ(QApplication::focusWidget(), m_form.Edit(1));
        // After a failure the whole text of the failing edit is selected.
        EXPECT_EQ(m_form.Edit(1)->selectedText(), m_form.Edit(1)->text());
    }
}

// The signed edit stores any text that fits in int before checking -5..5, so -6 is kept and then
// refused. 2147483648 is one past the int maximum and, like "x" or a lone "-", is not read, so the
// member stays at -3.
TEST_F(Numbers, SignedTextsAndTheirRange)
{
    // A valid seconds text lets the transfer get past edit 1 and reach the offset edit.
    m_form.Edit(1)->setText(QStringLiteral("60"));
    struct Case
    {
        const char* text;
        bool ok;
        int value;
        const char* message;
    };
    const Case cases[] = {
        {"-5", true, -5, ""},
        {"5", true, 5, ""},
        {"+4", true, 4, ""},
        {"-6", false, -6, "Unesite ceo broj između -5 i 5."},
        {"2147483648", false, -3, "Unesite ceo broj."},
        {"x", false, -3, "Unesite ceo broj."},
        {"-", false, -3, "Unesite ceo broj."},
    };
    // m_types is not cleared in this loop, so only the messages are compared here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_messages.clear();
        m_form.m_nOffset = -3;
        m_form.Edit(2)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(m_form.UpdateData(true), c.ok);
        EXPECT_EQ(m_form.m_nOffset, c.value);
        EXPECT_EQ(m_messages, c.ok ? QStringList() : QStringList{QString::fromUtf8(c.message)});
        if (!c.ok) {
            EXPECT_EQ(QApplication::focusWidget(), m_form.Edit(2));
        }
    }
}

// Both edits hold bad text, but only one message appears, for the first edit. Focus ends up there.
TEST_F(Numbers, OneMessagePerTransferOnTheFirstFailingEdit)
{
    m_form.Edit(1)->setText(QStringLiteral("abc"));
    m_form.Edit(2)->setText(QStringLiteral("99"));
    m_form.m_nOffset = 0;
    EXPECT_FALSE(m_form.UpdateData(true));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Unesite pozitivan ceo broj.")});
    EXPECT_EQ(m_form.m_nOffset, 0) << "nothing numeric is read after the first failure";
    EXPECT_EQ(QApplication::focusWidget(), m_form.Edit(1));
}

} // namespace
