// Modal and modeless dialogs from templates.
#include "TemplateFixtures.h"

#include "platform/framework/CDialog.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Builds a small dialog with popup and caption styles plus any extra styles. OK has id 1 and
// Cancel id 2. Button 20 is a plain button that TestDialog counts. withDefault decides whether OK
// gets the default style.
DialogTemplate editDialog(QStringList extraStyles = {}, bool withDefault = true)
{
    QStringList styles{"popup", "caption"};
    styles += extraStyles;
    return dialog(
        700, "Quorvanel - Test", QSize(120, 60),
        {control(10, "edit", "", QRect(5, 5, 100, 12)),
         control(1, "button", "OK", QRect(5, 40, 50, 14), withDefault ? QStringList{"default"} : QStringList{}),
         control(2, "button", "Otkaži", QRect(60, 40, 50, 14)), control(20, "button", "Other", QRect(5, 22, 50, 14))},
        styles);
}

// Counts OnInitDialog, OnCancel and clicks on button 20. m_onInit runs before the base
// OnInitDialog.
class TestDialog : public CDialog
{
public:
    explicit TestDialog(DialogTemplate t = editDialog()) : CDialog(std::move(t))
    {
        MapClicked(20, [this] { ++m_nOther; });
    }
    bool OnInitDialog() override
    {
        ++m_nInit;
        // The hook runs before CDialog::OnInitDialog, so a test can end the dialog from inside
        // initialisation.
        if (m_onInit)
            m_onInit();
        return CDialog::OnInitDialog();
    }
    // Edit 10 exchanges text with m_strText.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, m_strText); }
    void OnCancel() override
    {
        ++m_nCancel;
        CDialog::OnCancel();
    }

    QString m_strText;
    int m_nInit = 0, m_nCancel = 0, m_nOther = 0;
    std::function<void()> m_onInit;
};

// Runs `action` once the modal loop of `dialog` has started.
void whenShown(QWidget* dialog, std::function<void()> action)
{
    // A zero timer fires only once control returns to an event loop, which here is the one run by
    // DoModal. Using the dialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, std::move(action));
}

void press(QWidget* target, int key)
{
    // Only a key press is sent, with no release.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

} // namespace

// DoModal writes the member to the edit before the dialog appears. Clicking OK reads the edit back
// and returns IDOK. The title comes from the template caption, and the size is the template size
// in pixels.
TEST(CDialog, DoModalTransfersAndOkReadsBack)
{
    TestDialog dlg;
    dlg.m_strText = QStringLiteral("početak");
    whenShown(&dlg, [&] {
        EXPECT_EQ(dlg.DlgItem<QLineEdit>(10)->text(), QStringLiteral("početak"));
        dlg.DlgItem<QLineEdit>(10)->setText(QStringLiteral("kraj"));
        dlg.DlgItem<QPushButton>(1)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, QStringLiteral("kraj"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quorvanel - Test"));
    EXPECT_EQ(dlg.size(), dlg.GetTemplatePixelSize());
}

// Escape, the close box and the Cancel button each reach OnCancel exactly once and return
// IDCANCEL. None of them reads the controls back, so the member keeps "kept".
TEST(CDialog, EscCloseBoxAndCancelButtonCallOnCancel)
{
    const std::function<void(TestDialog&)> ways[] = {
        [](TestDialog& d) { press(&d, Qt::Key_Escape); },
        [](TestDialog& d) { d.close(); },
        [](TestDialog& d) { d.DlgItem<QPushButton>(2)->click(); },
    };
    for (const auto& way : ways) {
        TestDialog dlg;
        dlg.m_strText = QStringLiteral("kept");
        whenShown(&dlg, [&] {
            dlg.DlgItem<QLineEdit>(10)->setText(QStringLiteral("dropped"));
            way(dlg);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_nCancel, 1);
        EXPECT_EQ(dlg.m_strText, QStringLiteral("kept"));
    }
}

// Return on the edit ends the dialog with IDOK whether or not a default button exists. Return on
// another focused button clicks that button and leaves the dialog open.
TEST(CDialog, EnterPressesTheDefaultButtonOrOk)
{
    struct Case
    {
        const char* name;
        bool withDefault;
        int focus;
        int want;
        int wantOther;
    };
    const Case cases[] = {{"default button", true, 10, IDOK, 0},
                          {"no default button", false, 10, IDOK, 0},
                          {"focused other button", true, 20, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dlg(editDialog({}, c.withDefault));
        whenShown(&dlg, [&] {
            dlg.GetDlgItem(c.focus)->setFocus();
            press(dlg.GetDlgItem(c.focus), Qt::Key_Return);
            // A still-visible dialog means Return did not close it. EndDialog(0) then ends the
            // loop, so DoModal returns 0.
            if (dlg.isVisible())
                dlg.EndDialog(0);
        });
        EXPECT_EQ(dlg.DoModal(), c.want);
        EXPECT_EQ(dlg.m_nOther, c.wantOther);
    }
}

// A second DoModal keeps the same widgets, calls OnInitDialog again and writes the member's new
// value into the edit.
TEST(CDialog, SecondDoModalReusesControlsAndInitialisesAgain)
{
    TestDialog dlg;
    whenShown(&dlg, [&] { dlg.EndDialog(IDCANCEL); });
    dlg.DoModal();
    QWidget* edit = dlg.GetDlgItem(10);
    dlg.m_strText = QStringLiteral("again");
    whenShown(&dlg, [&] { dlg.EndDialog(IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetDlgItem(10), edit);
    EXPECT_EQ(dlg.m_nInit, 2);
    EXPECT_EQ(dlg.GetDlgItemText(10), QStringLiteral("again"));
}

TEST(CDialog, EndDialogFromOnInitDialogReturnsWithoutShowing)
{
    TestDialog dlg;
    // Ending the dialog during initialisation makes DoModal return that code without ever showing
    // the dialog.
    dlg.m_onInit = [&] { dlg.EndDialog(IDCANCEL); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

// Create builds the dialog modelessly and runs the data exchange. The dialog is shown only when
// the template has the visible style. Clicking OK hides it and leaves IDOK in result().
TEST(CDialog, CreateIsModelessAndShowsOnlyVisibleTemplates)
{
    TestDialog hidden;
    hidden.m_strText = QStringLiteral("shown text");
    ASSERT_TRUE(hidden.Create());
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(hidden.GetDlgItemText(10), QStringLiteral("shown text"));

    TestDialog visible(editDialog({"visible"}));
    ASSERT_TRUE(visible.Create());
    EXPECT_TRUE(visible.isVisible());
    EXPECT_FALSE(visible.isModal());
    visible.DlgItem<QPushButton>(1)->click();
    EXPECT_FALSE(visible.isVisible());
    EXPECT_EQ(visible.result(), IDOK);
}

// With no template, DoModal returns -1 and Create returns false.
TEST(CDialog, MissingTemplate)
{
    CDialog dlg(987654);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create());
}
