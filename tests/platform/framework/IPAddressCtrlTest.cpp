/*
 * Covers the four-field address control: field 0 holds the most significant byte, GetAddress
 * returns how many fields are not blank, and typed digits move the focus from field to field. Type
 * sends real key events to whichever widget has the focus, so the focus moves made by the control
 * itself are followed.
 */
#include "platform/framework/CIPAddressCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using platform::framework::CIPAddressCtrl;

namespace {

// Types text into the widget that has the focus, one key press and release a character.
void Type(const QString& text)
{
    for (QChar c : text) {
        // Looked up again for each character, because typing can move the focus to the next field.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        // Only digits and '.' are mapped to key codes, so the text passed in must contain nothing
        // else.
        const int key = c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - '0');
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &up);
    }
}

QStringList Fields(const CIPAddressCtrl& ip)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << ip.Field(i)->text();
    return texts;
}

TEST(IPAddressCtrl, FirstFieldIsTheMostSignificantByte)
{
    CIPAddressCtrl ip;
    ip.SetAddress(0xC0A80164u);
    EXPECT_EQ(Fields(ip), (QStringList{"192", "168", "1", "100"}));
    quint32 address = 0;
    EXPECT_EQ(ip.GetAddress(address), 4);
    EXPECT_EQ(address, 0xC0A80164u);

    ip.ClearAddress();
    EXPECT_TRUE(ip.IsBlank());
    // Only fields 0 and 3 are filled: 10 goes into the top byte and 7 into the bottom byte, giving
    // 0x0A000007.
    ip.Field(0)->setText(QStringLiteral("10"));
    ip.Field(3)->setText(QStringLiteral("7"));
    EXPECT_EQ(ip.GetAddress(address), 2) << "blank fields count as 0 and are not counted";
    EXPECT_EQ(address, 0x0A000007u);
}

// The window must be active for setFocus to take effect, which the ASSERT checks. "99" stops at
// two digits because a third digit would make more than 255, and the next digit goes to the next
// field. The fields 10, 200, 99 and 3 pack to 0x0AC86303.
TEST(IPAddressCtrl, TypingMovesThroughTheFieldsAndKeepsEachAByte)
{
    CIPAddressCtrl ip;
    ip.show();
    QApplication::setActiveWindow(&ip);
    ip.Field(0)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ip.Field(0));
    Type(QStringLiteral("10."));
    Type(QStringLiteral("200")); // three digits: on to the next
    Type(QStringLiteral("99"));  // no third digit fits a byte
    Type(QStringLiteral("3."));  // the last field keeps the focus
    EXPECT_EQ(Fields(ip), (QStringList{"10", "200", "99", "3"}));
    quint32 address = 0;
    ip.GetAddress(address);
    EXPECT_EQ(address, 0x0AC86303u);
}

} // namespace
