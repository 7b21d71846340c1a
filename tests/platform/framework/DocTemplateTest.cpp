// Document template, MDI frame, child frames, views and the command route through them.
#include "TemplateFixtures.h"

#include "MdiReach.h"

#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CFormView.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommandRouter.h"
#include "platform/framework/MenuBuilder.h"
#include "platform/framework/MessageBox.h"

#include "ResourceIds.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <utility>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Shared by every test in this file: each handler and destructor appends a tag, so a test reads
// which target ran a command, whether the view initialised before its frame showed and what was
// destroyed. The fixture clears it before each test.
QStringList g_log;

// Registers command 900, which the child frame and the application also register, so the "doc"
// entry in the routing test shows that the document comes before both. It also disables
// ID_FILE_SAVE through its update handler, and its destructor logs "~doc" for the close tests.
class Doc : public CDocument
{
public:
    Doc()
    {
        AddUpdateCommandUI(ids::ID_FILE_SAVE, [](CCmdUI* ui) { ui->Enable(false); });
        AddCommand(900, [] { g_log << "doc"; });
    }
    ~Doc() override { g_log << "~doc"; }
};

// Command 900 here is shadowed by the document, while 901 wins over the main frame's 901. Logging
// show and hide lets the numbering test check that the view's initial update happened before the
// frame became visible.
class Frame : public CMDIChildWnd
{
public:
    Frame()
    {
        AddCommand(900, [] { g_log << "child"; });
        AddCommand(901, [] { g_log << "child"; });
    }
    void OnShowWindow(bool show) override { g_log << (show ? "show" : "hide"); }
};

class View : public CFormView
{
public:
    // A small form with one edit control. Command 902 is registered only here, so it can only
    // reach the view.
    View() : CFormView(dialog(1001, "", QSize(100, 60), {control(5, "edit", "", QRect(5, 5, 80, 12))}, {"child"}))
    {
        AddCommand(902, [] { g_log << "view"; });
    }
    ~View() override { g_log << "~view"; }
    // Logs "init-visible" only if the parent frame is already on screen when the update runs,
    // otherwise "init". The base call then runs afterwards, so the form keeps its normal initial
    // update.
    void OnInitialUpdate() override
    {
        g_log << (GetParentFrame() && GetParentFrame()->isVisible() ? "init-visible" : "init");
        CFormView::OnInitialUpdate();
    }
};

// The last stop of the route: 900 reaches it only when no earlier target handles it, and 903 is
// registered nowhere else.
struct App : CWinApp
{
    App()
    {
        AddCommand(900, [] { g_log << "app"; });
        AddCommand(903, [] { g_log << "app"; });
    }
};

// Builds a shown main frame with one registered preview template. The log is cleared before
// anything can log, and the main frame's commands are registered before LoadFrame.
struct Mdi : ::testing::Test
{
    Mdi()
    {
        g_log.clear();
        frame.AddCommand(901, [] { g_log << "main"; });
        frame.AddCommand(904, [] { g_log << "main"; });
        EXPECT_TRUE(frame.LoadFrame(ids::IDR_MAINFRAME));
        frame.GetCommandRouter().setIdleInterval(0);
        app.m_pMainWnd = &frame;
        // Make returns an owning pointer. It is released and handed to the app, and the fixture
        // keeps only a raw pointer to use in the tests.
        auto docTemplate = CMultiDocTemplate::Make<Doc, Frame, View>(ids::IDR_PREVIEW);
        preview = docTemplate.release();
        app.AddDocTemplate(preview);
        frame.resize(900, 700);
        frame.show();
    }
    // Members are destroyed in reverse order, so the frame goes before the app. Documents are
    // closed first, and the app's main-window pointer is cleared so it does not point at a
    // destroyed frame.
    ~Mdi() override
    {
        app.CloseAllDocuments(true);
        app.m_pMainWnd = nullptr;
    }

    App app;
    CMDIFrameWnd frame;
    CMultiDocTemplate* preview = nullptr;
};

} // namespace

// The window-title field is empty for this template. The overload with an output argument reports
// that empty field as false, and the test does not check what it leaves in the string.
TEST_F(Mdi, DocumentStringFields)
{
    EXPECT_EQ(preview->GetDocString(CMultiDocTemplate::windowTitle), QString());
    EXPECT_EQ(preview->GetDocString(CMultiDocTemplate::docName), QStringLiteral("Pregled"));
    EXPECT_EQ(preview->GetDocString(CMultiDocTemplate::filterExt), QStringLiteral(".qnp"));
    EXPECT_EQ(preview->GetDocString(CMultiDocTemplate::regFileTypeName), QStringLiteral("Quorvanel Preview Document"));
    QString value = QStringLiteral("x");
    EXPECT_FALSE(preview->GetDocString(value, CMultiDocTemplate::windowTitle));
}

// One document comes from the template and one through the app with an empty path; both draw on
// the same counter, giving 1 and 2. The first two log entries show that the view initialised while
// its frame was still hidden, and only then was it shown. The newest child is active, and its
// title appears in the main frame's title.
TEST_F(Mdi, NewDocumentsAreNumberedAndInitialisedBeforeShowing)
{
    CDocument* first = preview->OpenDocumentFile();
    CDocument* second = app.OpenDocumentFile({});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Pregled1"));
    EXPECT_EQ(second->GetTitle(), QStringLiteral("Pregled2"));
    EXPECT_EQ(g_log.mid(0, 2), (QStringList{"init", "show"}));
    EXPECT_EQ(frame.MDIChildren().size(), 2);
    EXPECT_EQ(frame.MDIGetActive()->GetActiveDocument(), second);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quorvanel - Pregled2"));
    EXPECT_EQ(frame.MDIGetActive()->windowTitle(), QStringLiteral("Pregled2"));
    ASSERT_EQ(second->GetViews().size(), 1);
    EXPECT_EQ(second->GetViews().first()->GetDocument(), second);
}

// Each id is handled by the first target on the route that registered it. 900 lands on the
// document, not on the child or app, and 901 lands on the child, not on the main frame. Only the
// last five log entries are compared, because opening the document already logged init and show.
TEST_F(Mdi, CommandsRouteViewDocumentChildMainFrameApplication)
{
    preview->OpenDocumentFile();
    CommandRouter& router = frame.GetCommandRouter();
    for (int id : {902, 900, 901, 904, 903})
        EXPECT_TRUE(router.execute(id));
    EXPECT_EQ(g_log.mid(g_log.size() - 5), (QStringList{"view", "doc", "child", "main", "app"}));

    // Requesting the action makes it exist for findAction. updateAll then runs the update
    // handlers, where the document disables Save. Cascade stays enabled while a child is open.
    router.action(ids::ID_FILE_SAVE);
    router.updateAll();
    EXPECT_FALSE(router.findAction(ids::ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(router.findAction(ids::ID_WINDOW_CASCADE)->isEnabled());
}

// With no child open, the bar shows the default menu, and File Close is either missing or
// disabled. An open child switches the bar to its template's menu. Closing it switches back once
// FlushDeletes has run the deferred deletions, and the title drops the document name.
TEST_F(Mdi, MenuFollowsTheActiveChild)
{
    QMenu* defaultMenu = frame.GetDefaultMenu();
    ASSERT_NE(defaultMenu, nullptr);
    EXPECT_EQ(frame.menuBar()->actions(), defaultMenu->actions());
    frame.GetCommandRouter().updateAll();
    EXPECT_FALSE(frame.GetCommandRouter().findAction(ids::ID_FILE_CLOSE)
                 && frame.GetCommandRouter().findAction(ids::ID_FILE_CLOSE)->isEnabled());

    preview->OpenDocumentFile();
    QMenu* shared = frame.GetTemplateMenu(preview);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(frame.menuBar()->actions(), shared->actions());

    app.CloseAllDocuments(false);
    FlushDeletes();
    EXPECT_EQ(frame.menuBar()->actions(), defaultMenu->actions());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quorvanel"));
}

// Activating the first child makes File Close act on the first document. The QPointer turns null
// when that document object is deleted. Closing everything does not reset the template's counter:
// after two documents, the next one gets 3.
TEST_F(Mdi, ClosingAFrameDestroysItsViewAndDocument)
{
    QPointer<CDocument> doc = preview->OpenDocumentFile();
    preview->OpenDocumentFile();
    frame.MDIClient()->setActiveSubWindow(frame.MDIChildren().first());
    g_log.clear();
    frame.GetCommandRouter().execute(ids::ID_FILE_CLOSE);
    FlushDeletes();
    EXPECT_TRUE(doc.isNull());
    EXPECT_TRUE(g_log.contains("~view"));
    EXPECT_TRUE(g_log.contains("~doc"));
    EXPECT_EQ(preview->GetDocuments().size(), 1);
    EXPECT_EQ(frame.MDIChildren().size(), 1);

    app.CloseAllDocuments(false);
    EXPECT_TRUE(preview->GetDocuments().isEmpty());
    FlushDeletes();
    EXPECT_TRUE(frame.MDIChildren().isEmpty());
    // Numbers keep counting after closes.
    EXPECT_EQ(preview->OpenDocumentFile()->GetTitle(), QStringLiteral("Pregled3"));
}

// The hook counts prompts and checks that the low four bits of the type, the button set, are
// yes/no/cancel. An unmodified document is never asked about. Trace of the count: the first
// SaveAllModified is cancelled (1), the window close is refused (2), and the answer "no" lets the
// last SaveAllModified succeed (3).
TEST_F(Mdi, ModifiedDocumentAsksBeforeClosing)
{
    CDocument* doc = preview->OpenDocumentFile();
    int asked = 0;
    int answer = IDCANCEL;
    const auto previous = SetMessageBoxForTesting([&](const QString&, unsigned type) {
        ++asked;
        EXPECT_EQ(type & 0x0F, MB_YESNOCANCEL);
        return answer;
    });
    EXPECT_TRUE(app.SaveAllModified());
    EXPECT_EQ(asked, 0);

    doc->SetModifiedFlag();
    EXPECT_FALSE(app.SaveAllModified());
    frame.MDIGetActive()->close();
    FlushDeletes();
    EXPECT_EQ(frame.MDIChildren().size(), 1); // cancel keeps the window

    answer = IDNO;
    EXPECT_TRUE(app.SaveAllModified());
    EXPECT_EQ(asked, 3); // the refused close asked too
    SetMessageBoxForTesting(previous);
}

// This template is local and never added to the app. With OnNewDocument refusing, OpenDocumentFile
// must return null and leave no document or child window, and the "~doc" entry shows the created
// document was destroyed.
TEST_F(Mdi, FailedNewDocumentLeavesNothingBehind)
{
    struct Refusing : Doc
    {
        bool OnNewDocument() override { return false; }
    };
    CMultiDocTemplate refusing(
        ids::IDR_PREVIEW, [] { return new Refusing; }, [] { return new Frame; }, [] { return new View; });
    EXPECT_EQ(refusing.OpenDocumentFile(), nullptr);
    FlushDeletes();
    EXPECT_TRUE(refusing.GetDocuments().isEmpty());
    EXPECT_TRUE(frame.MDIChildren().isEmpty());
    EXPECT_TRUE(g_log.contains("~doc"));
}

namespace {

// A form as big as the preview's template in a frame that its first show makes smaller, as the preview's
// frame does.
class BigView : public CFormView
{
public:
    BigView() : CFormView(dialog(1001, "", QSize(472, 118), {control(5, "edit", "", QRect(5, 5, 80, 12))}, {"child"}))
    {
    }
};

// std::exchange returns the old flag and stores false. Only the first show resizes the frame to
// 580×436, and later shows keep whatever geometry the frame then has.
class ShrinkingFrame : public CMDIChildWnd
{
public:
    void OnShowWindow(bool show) override
    {
        if (show && std::exchange(m_bFirstShow, false))
            setGeometry(QRect(geometry().topLeft(), QSize(580, 436)));
    }
    bool m_bFirstShow = true;
};

} // namespace

TEST_F(Mdi, ChildrenOpenInsideTheAreaAndItScrollsToTheirFarEdges)
{
    // get() is taken before release() hands ownership to the app, so the test can still open
    // documents through this template.
    auto owned = CMultiDocTemplate::Make<Doc, ShrinkingFrame, BigView>(ids::IDR_PREVIEW);
    CMultiDocTemplate* big = owned.get();
    app.AddDocTemplate(owned.release());
    const struct
    {
        const char* name;
        QSize mainWindow;
        bool openedHidden; // opened before the main window shows
    } cases[] = {
        {"narrower than the form", {682, 700}, false}, {"lower than the frame", {1000, 380}, false},
        {"smaller both ways", {450, 320}, false},      {"opened before the main window shows", {450, 320}, true},
        {"room for all", {1200, 900}, false},
    };
    // Each case hides or shows the main frame and sizes it, then opens three children. Every child
    // must be shrunk to 580×436, start inside the MDI area and be reachable by scrolling. Each
    // case ends by closing and flushing every document, because the next case asserts exactly
    // three children.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With openedHidden, the children are created while the main frame is hidden, and it is
        // shown only after all three exist.
        frame.setVisible(!c.openedHidden);
        frame.resize(c.mainWindow);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            big->OpenDocumentFile();
        frame.show();
        QApplication::processEvents();
        const QList<CMDIChildWnd*> children = frame.MDIChildren();
        ASSERT_EQ(children.size(), 3);
        for (CMDIChildWnd* child : children) {
            EXPECT_EQ(child->size(), QSize(580, 436));
            testsupport::ExpectOpenedInside(frame.MDIClient(), child);
            testsupport::ExpectReachable(frame.MDIClient(), child);
        }
        // A child the operator drags partly out stays there, and stays in reach.
        children.first()->move(-200, -100);
        EXPECT_EQ(children.first()->pos(), QPoint(-200, -100));
        testsupport::ExpectReachable(frame.MDIClient(), children.first());
        app.CloseAllDocuments(false);
        FlushDeletes();
    }
}
