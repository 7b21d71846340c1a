// The checkpoint, live and video frames inside the main frame's MDI area, as a document template
// creates them: first-show sizes, moves and resizes, the live frame's minimum size.
#include "cameras/C_LiveFrame.h"
#include "cameras/C_PhotoFrame.h"
#include "cameras/C_VideoFrame.h"

#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/MessageBox.h"

#include "MdiReach.h"
#include "ResourceIds.h"

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform::framework;

namespace {

enum class Kind { Photo, Live, Video };

// One row per frame class, holding the behaviour the tests expect of it; `marksDocument` says
// whether moving or resizing the frame sets its document's modified flag.
struct FrameCase
{
    const char* name;
    Kind kind;
    int resourceId;
    bool marksDocument;
    bool sizedByAnyShowMessage; // a hide as the first show message sizes the frame too
};

// The order matters: later tests use kFrames[0] as the checkpoint frame, kFrames[1] as the live
// frame and kFrames[2] as the video frame.
const FrameCase kFrames[] = {
    {"checkpoint", Kind::Photo, ids::IDR_CHECKPOINT, true, false},
    {"live", Kind::Live, ids::IDR_LIVE, true, true},
    {"video", Kind::Video, ids::IDR_VIDEO, false, true},
};

// The size a frame takes on its first show; the live frame has no first-size constants, so its
// minimum size, read from a freshly built frame, is used instead.
QSize FirstSize(Kind kind)
{
    switch (kind) {
    case Kind::Photo:
        return {C_PhotoFrame::kFirstWidth, C_PhotoFrame::kFirstHeight};
    case Kind::Live:
        return C_LiveFrame().m_sizeMin;
    case Kind::Video:
        return {C_VideoFrame::kFirstWidth, C_VideoFrame::kFirstHeight};
    }
    // Reached only for a value outside the enum.
    return {};
}

// The operator points at `from` (in the widget's coordinates), presses the left button, moves to
// `to` in steps and releases it there.
void Drag(QWidget* widget, QPoint from, QPoint to)
{
    const auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Qt::LeftButton is passed as the button that changed, and `buttons` as the ones held, so
        // a move during the drag carries the held left button.
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton); // the frame sees what lies under the cursor
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const QPoint origin = widget->pos();
    for (int step = 1; step <= 4; ++step) {
        // The widget may move under the cursor: keep the cursor's place in the parent.
        const QPoint at = from + (to - from) * step / 4 - (widget->pos() - origin);
        send(QEvent::MouseMove, at, Qt::LeftButton);
    }
    // The release lands at `to` in parent terms, corrected by how far the frame has moved.
    send(QEvent::MouseButtonRelease, to - (widget->pos() - origin), Qt::NoButton);
}

// Returns a reference, so tests can both read the first-show flag and set it again; any frame that
// is neither a photo nor a live frame is cast as a C_VideoFrame.
bool& FirstShowFlag(CMDIChildWnd* frame)
{
    if (auto* photo = qobject_cast<C_PhotoFrame*>(frame))
        return photo->m_bFirstShow;
    if (auto* live = qobject_cast<C_LiveFrame*>(frame))
        return live->m_bFirstShow;
    return qobject_cast<C_VideoFrame*>(frame)->m_bFirstShow;
}

class FramesTest : public ::testing::Test
{
protected:
    FramesTest()
    {
        // Each message box is counted and answered with No, so closing a modified document counts
        // one save question and nothing is saved; the previous hook is kept so the destructor can
        // restore it.
        m_previousHook = SetMessageBoxForTesting([this](const QString&, unsigned) {
            ++m_saveQuestions;
            return IDNO;
        });
        EXPECT_TRUE(m_main.LoadFrame(ids::IDR_MAINFRAME));
        m_main.resize(1000, 800);
        m_main.show();
        // Lets the resize and the show take effect before any test reads geometry.
        QApplication::processEvents();
    }
    ~FramesTest() override
    {
        // The templates, and with them their documents and frames, are destroyed while this
        // fixture's hook is still installed; only then is the previous hook restored.
        m_templates.clear();
        SetMessageBoxForTesting(m_previousHook);
    }

    // The fixture owns each template it makes, so the returned pointer stays valid until teardown;
    // each kind pairs its frame class with a plain CDocument and CView.
    CMultiDocTemplate* Template(Kind kind, int resourceId)
    {
        std::unique_ptr<CMultiDocTemplate> t;
        switch (kind) {
        case Kind::Photo:
            t = CMultiDocTemplate::Make<CDocument, C_PhotoFrame, CView>(resourceId);
            break;
        case Kind::Live:
            t = CMultiDocTemplate::Make<CDocument, C_LiveFrame, CView>(resourceId);
            break;
        case Kind::Video:
            t = CMultiDocTemplate::Make<CDocument, C_VideoFrame, CView>(resourceId);
            break;
        }
        // Without the MDI frame, the template would have no main window in whose MDI area to place
        // its child frames.
        t->SetMDIFrame(&m_main);
        m_templates.push_back(std::move(t));
        return m_templates.back().get();
    }
    // Opens a document of the kind; its frame is shown unless `visible` is false.
    CMDIChildWnd* Open(const FrameCase& c, bool visible = true)
    {
        // An empty path opens a new, unnamed document; a failed open or a document without views
        // gives nullptr, otherwise the result is the frame around the first view.
        CDocument* doc = Template(c.kind, c.resourceId)->OpenDocumentFile({}, visible);
        if (!doc || doc->GetViews().isEmpty())
            return nullptr;
        return doc->GetViews().first()->GetParentFrame();
    }
    // Minimising hides the child frames and restoring shows them again; the tests use this to send
    // hide and show messages without calling hide or show on the frame.
    void MinimiseAndRestoreMain()
    {
        m_main.setWindowState(Qt::WindowMinimized);
        m_main.setWindowState(Qt::WindowNoState);
    }

    CMDIFrameWnd m_main;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    MessageBoxHook m_previousHook;
    int m_saveQuestions = 0;
};

TEST_F(FramesTest, FirstShowGivesTheSizeOfTheKindAndKeepsTheTopLeftCorner)
{
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        // The frame is opened hidden, so its first-show flag is still set and the position given
        // before show can be checked to survive the first sizing.
        CMDIChildWnd* frame = Open(c, false);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(FirstShowFlag(frame));
        frame->move(30, 40);
        frame->show();
        EXPECT_EQ(frame->geometry(), QRect(QPoint(30, 40), FirstSize(c.kind)));
        EXPECT_FALSE(FirstShowFlag(frame));
        // The frame's parent is the viewport of the MDI area, not the area itself.
        EXPECT_EQ(frame->parentWidget(), m_main.MDIClient()->viewport());
    }
}

TEST_F(FramesTest, OnASmallMainWindowFramesOpenInsideTheAreaAndAllOfThemIsInReach)
{
    m_main.resize(360, 300);
    QApplication::processEvents();
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        // Two frames of each kind are opened, so the second frame's placement must also stay
        // inside the 360×300 window.
        for (int i = 0; i < 2; ++i) {
            CMDIChildWnd* frame = Open(c);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->size(), FirstSize(c.kind));
            testsupport::ExpectOpenedInside(m_main.MDIClient(), frame);
            testsupport::ExpectReachable(m_main.MDIClient(), frame);
        }
    }
}

TEST_F(FramesTest, ShowingAgainKeepsTheSizeTheUserGave)
{
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        CMDIChildWnd* frame = Open(c);
        ASSERT_NE(frame, nullptr);
        // E.g. for the checkpoint frame: its first size plus 60 pixels of width and 50 of height;
        // once the first show is done, neither hide and show nor minimise and restore may undo it.
        const QSize given = FirstSize(c.kind) + QSize(60, 50);
        frame->resize(given);
        frame->hide();
        frame->show();
        EXPECT_EQ(frame->size(), given);
        MinimiseAndRestoreMain();
        EXPECT_EQ(frame->size(), given);
    }
}

// A frame not yet sized meets first a hide and then a show while it stays visible (the main window
// goes to its icon and back), then a real show after it was hidden.
TEST_F(FramesTest, HideFirstAndShowWhileVisibleSizeOnlyTheLiveAndVideoFrames)
{
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        CMDIChildWnd* frame = Open(c);
        ASSERT_NE(frame, nullptr);
        const QSize given = FirstSize(c.kind) + QSize(60, 50);
        frame->resize(given);
        // Setting the flag back makes the open frame act as one that has not been sized yet.
        FirstShowFlag(frame) = true;

        // Minimising hides the frame: the live and video frames take their first size on this hide
        // and clear the flag, while the checkpoint frame keeps both its size and its flag.
        m_main.setWindowState(Qt::WindowMinimized);
        EXPECT_EQ(FirstShowFlag(frame), !c.sizedByAnyShowMessage);
        EXPECT_EQ(frame->size(), c.sizedByAnyShowMessage ? FirstSize(c.kind) : given);

        frame->resize(given);
        // Restoring shows the frame while it is still visible; this leaves the flag and the size
        // as they were for every kind.
        m_main.setWindowState(Qt::WindowNoState);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(FirstShowFlag(frame), !c.sizedByAnyShowMessage);
        EXPECT_EQ(frame->size(), given);

        frame->hide();
        // A real show after a hide: only the checkpoint frame, whose flag is still set, now takes
        // its first size; the others keep `given`.
        frame->show();
        EXPECT_FALSE(FirstShowFlag(frame));
        EXPECT_EQ(frame->size(), c.sizedByAnyShowMessage ? given : FirstSize(c.kind));
    }
}

TEST_F(FramesTest, MovesAndResizesMarkTheDocumentOfCheckpointAndLiveFramesOnly)
{
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        CMDIChildWnd* frame = Open(c);
        ASSERT_NE(frame, nullptr);
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_NE(doc, nullptr);

        doc->SetModifiedFlag(false);
        frame->move(frame->pos() + QPoint(15, 10));
        EXPECT_EQ(doc->IsModified(), c.marksDocument) << "move";

        doc->SetModifiedFlag(false);
        frame->resize(frame->size() + QSize(20, 20));
        EXPECT_EQ(doc->IsModified(), c.marksDocument) << "resize";

        // The operator drags the frame by its title bar.
        doc->SetModifiedFlag(false);
        // Half of the content's top offset lies inside the title bar, and half the width is its
        // middle, so the press lands on the title bar and the drag moves the frame.
        const QPoint grip(frame->width() / 2, frame->contentsRect().top() / 2);
        const QPoint before = frame->pos();
        Drag(frame, grip, grip + QPoint(40, 30));
        EXPECT_NE(frame->pos(), before);
        EXPECT_EQ(doc->IsModified(), c.marksDocument) << "drag";
    }
    // Closing the windows asks to save exactly the marked documents.
    m_main.MDIClient()->closeAllSubWindows();
    EXPECT_TRUE(m_main.MDIChildren().isEmpty());
    EXPECT_EQ(m_saveQuestions, 2);
}

TEST_F(FramesTest, FramesWithoutAViewOrAViewWithoutADocumentMarkNothing)
{
    // A frame that no template made has no active view.
    for (CMDIChildWnd* frame :
         {static_cast<CMDIChildWnd*>(new C_PhotoFrame), static_cast<CMDIChildWnd*>(new C_LiveFrame)}) {
        // These frames are placed into the MDI area directly, without a template, so they have no
        // view and no document to mark; the explicit size must still hold.
        m_main.MDIClient()->addSubWindow(frame);
        frame->show();
        frame->move(50, 60);
        frame->resize(500, 400);
        EXPECT_EQ(frame->GetActiveView(), nullptr);
        EXPECT_EQ(frame->size(), QSize(500, 400));
    }
    // A view that left its document, which lives on in another view.
    for (const FrameCase& c : {kFrames[0], kFrames[1]}) {
        SCOPED_TRACE(c.name);
        CMDIChildWnd* frame = Open(c);
        ASSERT_NE(frame, nullptr);
        CDocument* doc = frame->GetActiveDocument();
        CView other;
        // The second view keeps the document open after the frame's own view is removed from it.
        doc->AddView(&other);
        doc->RemoveView(frame->GetActiveView());
        ASSERT_EQ(frame->GetActiveView()->GetDocument(), nullptr);
        doc->SetModifiedFlag(false);
        frame->move(frame->pos() + QPoint(15, 10));
        frame->resize(frame->size() + QSize(20, 20));
        EXPECT_FALSE(doc->IsModified());
        // Removing the last view closes the document, so nothing is left over for teardown.
        doc->RemoveView(&other); // the last view: the document closes
    }
}

TEST_F(FramesTest, LiveFrameHoldsTheLivePictureAndNeverGetsSmaller)
{
    C_LiveFrame probe;
    // The minimum is the 320×240 live picture plus the frame's margins, so it is larger than
    // 320×240 in both directions.
    EXPECT_EQ(probe.m_sizeMin, C_LiveFrame::kLivePicture.grownBy(CMDIChildWnd::FrameMargins()));
    EXPECT_GT(probe.m_sizeMin.width(), 320);
    EXPECT_GT(probe.m_sizeMin.height(), 240);

    CMDIChildWnd* frame = Open(kFrames[1]);
    ASSERT_NE(frame, nullptr);
    const QSize minimum = static_cast<C_LiveFrame*>(frame)->m_sizeMin;
    EXPECT_EQ(frame->contentsRect().size(), QSize(320, 240));
    EXPECT_EQ(frame->minimumSize(), minimum);

    // A size below the minimum, even 0×0 through setGeometry, is raised to the minimum; one pixel
    // more in each direction is kept as given.
    frame->resize(100, 80);
    EXPECT_EQ(frame->size(), minimum);

    frame->setGeometry(QRect(frame->pos(), QSize(0, 0)));
    EXPECT_EQ(frame->size(), minimum);
    frame->resize(minimum + QSize(1, 1));
    EXPECT_EQ(frame->size(), minimum + QSize(1, 1));

    // The other frames keep no minimum of their own.
    CMDIChildWnd* photo = Open(kFrames[0]);
    ASSERT_NE(photo, nullptr);
    // The photo frame accepts 150×120, which is smaller than the live frame's minimum.
    photo->resize(150, 120);
    EXPECT_EQ(photo->size(), QSize(150, 120));
}

TEST_F(FramesTest, VideoFrameWhoseBaseCreationFailsIsNotCreated)
{
    // The view factory returns null, so the frame is built without a view; OpenDocumentFile must
    // then give nullptr and leave behind neither a child window nor a document.
    CMultiDocTemplate failing(
        ids::IDR_VIDEO, [] { return new CDocument; }, [] { return new C_VideoFrame; },
        []() -> CView* { return nullptr; });
    failing.SetMDIFrame(&m_main);
    EXPECT_EQ(failing.OpenDocumentFile(), nullptr);
    EXPECT_TRUE(m_main.MDIChildren().isEmpty());
    EXPECT_TRUE(failing.GetDocuments().isEmpty());
}

TEST_F(FramesTest, WindowsAreTitledAndIconedFromTheirDocumentType)
{
    const struct
    {
        const FrameCase& c;
        const char* title;
    } cases[] = {{kFrames[0], "View1"}, {kFrames[1], "Uživo1"}, {kFrames[2], "Video1"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.c.name);
        CMDIChildWnd* frame = Open(t.c);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->windowTitle(), QString::fromUtf8(t.title));
        EXPECT_FALSE(frame->windowIcon().isNull());
        // The main window's title is "Quorvanel - " followed by the title of the active child.
        EXPECT_EQ(m_main.windowTitle(), QStringLiteral("Quorvanel - ") + QString::fromUtf8(t.title));
    }
}

TEST_F(FramesTest, GrabOfTheThreeFrames)
{
    // The frames are placed side by side, 10 pixels apart; the grab of the main window is saved
    // only when QUORVANEL_GRAB_PNG is set.
    int x = 0;
    for (const FrameCase& c : kFrames) {
        CMDIChildWnd* frame = Open(c, false);
        ASSERT_NE(frame, nullptr);
        frame->move(x, 0);
        frame->show();
        x += frame->width() + 10;
    }
    const QImage image = m_main.grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const QString out = qEnvironmentVariable("QUORVANEL_GRAB_PNG"); !out.isEmpty())
        image.save(out);
}

} // namespace
