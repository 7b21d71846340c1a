// Buttons of a template reached through the accessibility interface: Press and Toggle act as a click.
#include "TemplateFixtures.h"

#include "platform/framework/CDialog.h"
#include "platform/framework/DataExchange.h"

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// A dialog built from a template with a push button, a check box, a grouped pair of radio buttons,
// a disabled button and a default OK button.
class ButtonsDialog : public CDialog
{
public:
    ButtonsDialog()
        : CDialog(dialog(702, "Dugmad", QSize(160, 90),
                         {control(10, "button", "&Pokreni", QRect(5, 5, 50, 14)),
                          control(11, "check", "&Bez slike", QRect(5, 25, 60, 10)),
                          control(12, "radio", "&Tabela", QRect(5, 40, 60, 10), {"group"}),
                          control(13, "radio", "&SQL upit", QRect(5, 52, 60, 10)),
                          control(14, "button", "Ugašeno", QRect(5, 66, 50, 14), {"disabled"}),
                          control(1, "button", "U redu", QRect(100, 66, 50, 14), {"default"})}))
    {
        // One handler serves ids 10 to 14 and appends its id, so tests can see both whether a
        // click came and which control sent it; disabled 14 is included so that a click reaching
        // it would show.
        for (int id : {10, 11, 12, 13, 14})
            MapClicked(id, [this, id] {
                m_clicks.append(id);
                // A handler that opens a dialog: its own loop runs until the dialog closes.
                if (m_nHandlerLoopMs > 0) {
                    QEventLoop loop;
                    QTimer::singleShot(m_nHandlerLoopMs, &loop, &QEventLoop::quit);
                    loop.exec();
                }
            });
    }
    // Check box 11 maps to m_bNoPhoto, and the group starting at radio 12 maps to m_nMode, with 12
    // as index 0 and 13 as index 1.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Check(pDX, 11, m_bNoPhoto);
        DDX_Radio(pDX, 12, m_nMode);
    }
    // Create with no parent builds the controls that GetDlgItem and the accessibility lookups
    // need.
    bool Build() { return Create(nullptr); }

    bool m_bNoPhoto = false;
    int m_nMode = 0;
    QList<int> m_clicks;
    // When above 0, each handler runs its own event loop for this many milliseconds before
    // returning.
    int m_nHandlerLoopMs = 0;
};

QAccessibleInterface* Accessible(ButtonsDialog& dlg, int id)
{
    // Returns Qt's accessibility interface for the control with that id.
    return QAccessible::queryAccessibleInterface(dlg.GetDlgItem(id));
}

// A click that a control makes later (Qt's animated one) counts as well.
void WaitForClicks(const ButtonsDialog& dlg, qsizetype count)
{
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 500 ms and returns as soon as count clicks have arrived; when no click is
    // expected, the whole wait is spent.
    while (dlg.m_clicks.size() < count && timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ButtonAccessible, PressAndToggleRunTheHandlerAsAClickDoes)
{
    // Press on a check box toggles it just as Toggle does. Toggle on the already checked radio 12
    // still counts as one click and leaves it checked.
    const struct
    {
        const char* name;
        int id;
        QString action;
        bool checkedAfter;
    } cases[] = {
        {"Press on a push button", 10, QAccessibleActionInterface::pressAction(), false},
        {"Toggle on a check box", 11, QAccessibleActionInterface::toggleAction(), true},
        {"Press on a check box", 11, QAccessibleActionInterface::pressAction(), true},
        {"Toggle on the other radio", 13, QAccessibleActionInterface::toggleAction(), true},
        {"Toggle on the checked radio", 12, QAccessibleActionInterface::toggleAction(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonsDialog dlg;
        ASSERT_TRUE(dlg.Build());
        QAccessibleInterface* iface = Accessible(dlg, c.id);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(c.action);
        WaitForClicks(dlg, 1);
        EXPECT_EQ(dlg.m_clicks, QList<int>{c.id});
        EXPECT_EQ(dlg.DlgItem<QAbstractButton>(c.id)->isChecked(), c.checkedAfter);
        // The handler's transfer sees what the click left.
        ASSERT_TRUE(dlg.UpdateData(true));
        // Only case 11 sets m_bNoPhoto, and only selecting radio 13 moves m_nMode to 1.
        EXPECT_EQ(dlg.m_bNoPhoto, c.id == 11);
        EXPECT_EQ(dlg.m_nMode, c.id == 13 ? 1 : 0);
        // The accessible state reports the same checked flag as the widget.
        EXPECT_EQ(iface->state().checked, c.checkedAfter);
    }
}

// A client (a screen reader, a test driver) gets its answer before the handler runs, even one that
// holds the event loop in a dialog of its own; the click then comes once, from the event loop.
TEST(ButtonAccessible, PressAndToggleAnswerBeforeTheHandlerRuns)
{
    const struct
    {
        const char* name;
        int id;
        QString action;
    } cases[] = {
        {"Press on a push button", 10, QAccessibleActionInterface::pressAction()},
        {"Toggle on a check box", 11, QAccessibleActionInterface::toggleAction()},
        {"Toggle on a radio button", 13, QAccessibleActionInterface::toggleAction()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonsDialog dlg;
        ASSERT_TRUE(dlg.Build());
        // 800 ms holds the handler well past the 400 ms limit below, so a doAction that ran the
        // handler directly would fail the timing check.
        dlg.m_nHandlerLoopMs = 800;
        QAccessibleInterface* iface = Accessible(dlg, c.id);
        ASSERT_NE(iface, nullptr);
        QElapsedTimer timer;
        timer.start();
        iface->actionInterface()->doAction(c.action);
        EXPECT_LT(timer.elapsed(), 400);
        // No click yet: the handler has been queued to the event loop, not run inside doAction.
        EXPECT_TRUE(dlg.m_clicks.isEmpty());

        WaitForClicks(dlg, 1);
        EXPECT_EQ(dlg.m_clicks, QList<int>{c.id});
        // Push button 10 is not checkable, while the toggled check box and radio end up checked.
        EXPECT_TRUE(dlg.DlgItem<QAbstractButton>(c.id)->isChecked() == (c.id != 10));
        // The handler's loop has ended; no second click follows.
        QElapsedTimer settle;
        settle.start();
        // 300 more ms of events give any queued second click time to show up.
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(dlg.m_clicks, QList<int>{c.id});
    }
}

TEST(ButtonAccessible, RolesNamesAndActionsOfEachKind)
{
    ButtonsDialog dlg;
    ASSERT_TRUE(dlg.Build());
    const struct
    {
        int id;
        QAccessible::Role role;
        const char* name;
        QString action;
    } cases[] = {
        {10, QAccessible::Button, "Pokreni", QAccessibleActionInterface::pressAction()},
        {11, QAccessible::CheckBox, "Bez slike", QAccessibleActionInterface::toggleAction()},
        {12, QAccessible::RadioButton, "Tabela", QAccessibleActionInterface::toggleAction()},
        {13, QAccessible::RadioButton, "SQL upit", QAccessibleActionInterface::toggleAction()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = Accessible(dlg, c.id);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        // The first action offered is press for the push button and toggle for the checkable ones.
        EXPECT_EQ(iface->actionInterface()->actionNames().value(0), c.action);
        EXPECT_EQ(iface->state().checkable, c.id != 10);
    }
    // The & in "&Pokreni" makes Alt+P the accelerator, compared in the platform's native text.
    EXPECT_EQ(Accessible(dlg, 10)->text(QAccessible::Accelerator),
              QKeySequence(Qt::ALT | Qt::Key_P).toString(QKeySequence::NativeText));
    // Button 1 has the default style and is reported as the default button.
    EXPECT_TRUE(Accessible(dlg, 1)->state().defaultButton);

    // A disabled button offers no action and ignores one.
    QAccessibleInterface* disabled = Accessible(dlg, 14);
    EXPECT_FALSE(disabled->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    disabled->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Here WaitForClicks spends its full 500 ms, giving a queued click time to arrive before the
    // list is checked.
    WaitForClicks(dlg, 1);
    EXPECT_TRUE(dlg.m_clicks.isEmpty());
}

} // namespace
