// The message-box seam and the wait cursor.
#include "platform/framework/MessageBox.h"
#include "platform/framework/CWaitCursor.h"

#include "ResourceIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::framework;

// The hook stands in for the shown box: it records the text and type it is handed, and its return
// value becomes the call's result, so no window opens.
TEST(MessageBox, HookReceivesTextAndTypeAndChoosesTheResult)
{
    QString seenText;
    unsigned seenType = 0;
    const auto previous = SetMessageBoxForTesting([&](const QString& text, unsigned type) {
        seenText = text;
        seenType = type;
        return IDNO;
    });
    // The resource id is turned into its text before the hook sees it, as the next check shows.
    EXPECT_EQ(AfxMessageBox(ids::IDS_BAD_DATABASE, MB_ICONERROR | MB_OK), IDNO);
    EXPECT_EQ(seenText, QStringLiteral("Niste izabrali odgovarajuću bazu podataka."));
    EXPECT_EQ(seenType, MB_ICONERROR | MB_OK);
    // The four-argument MessageBox goes through the same hook and passes its type on unchanged.
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("x"), QStringLiteral("t"), MB_YESNO), IDNO);
    EXPECT_EQ(seenType, MB_YESNO);
    SetMessageBoxForTesting(previous);
}

TEST(MessageBox, ShownBoxHasTitleIconButtonsAndMapsTheAnswer)
{
    struct Case
    {
        unsigned type;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int want;
    };
    const Case cases[] = {{MB_OK | MB_ICONERROR, QMessageBox::Critical, QMessageBox::Ok, IDOK},
                          {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::No, IDNO},
                          {MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Cancel, IDCANCEL},
                          {MB_YESNOCANCEL | MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Yes, IDYES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The zero-delay timer fires only once AfxMessageBox is inside the box's modal loop, so
        // the active modal widget is the box; clicking a button ends that loop and gives the
        // result.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvanel"));
            EXPECT_EQ(box->icon(), c.icon);
            box->button(c.press)->click();
        });
        // Each case pairs a type with the icon the box must show and the id the pressed button
        // maps to; for example, MB_YESNOCANCEL with Yes pressed gives IDYES.
        EXPECT_EQ(AfxMessageBox(QStringLiteral("Poruka"), c.type), c.want);
    }
}

TEST(CWaitCursor, OverridesForItsScope)
{
    {
        CWaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        wait.Restore();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
