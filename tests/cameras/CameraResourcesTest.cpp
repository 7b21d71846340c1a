// The document types, menus, pop-up menus and prompts of the checkpoint, live and video windows, in
// the built-in (Serbian) resources and in English.so.
#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/CommandRouter.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include "ResourceIds.h"
#include "cameras/C_PhotoFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using platform::resources::MenuItem;
using platform::resources::ResourceModule;
using namespace platform::framework;

namespace {

// The static keeps the English module loaded for every later test in the process, so the library
// is opened only on the first call.
ResourceModule& English()
{
    static std::unique_ptr<ResourceModule> module = ResourceModule::loadLibrary(QStringLiteral(QUORVANEL_ENGLISH_SO));
    return *module;
}

// A menu as one line per item: "text=id", "-" for a separator, "[text]" opening a popup.
QStringList Flatten(const QList<MenuItem>& items)
{
    // Walks the items in order and recurses into popups, so a nested menu comes out inline between
    // its bracketed title line and a closing ']'. For example, a popup File holding Open with id 5
    // and a separator gives "[File]", "Open=5", "-", "]".
    QStringList out;
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Separator:
            out << QStringLiteral("-");
            break;
        case MenuItem::Command:
            // The id goes after '=' so that Ids can cut it off at the last '=' on the line.
            out << QStringLiteral("%1=%2").arg(item.text).arg(item.id);
            break;
        case MenuItem::Popup:
            // The lone ']' after the children marks where the popup ends, so two menus with the
            // same items but different nesting flatten differently.
            out << QStringLiteral("[%1]").arg(item.text) << Flatten(item.items) << QStringLiteral("]");
            break;
        }
    }
    return out;
}

// The ids alone, the same in every language.
QStringList Ids(const QStringList& flat)
{
    QStringList out;
    // Title lines become a bare '[' because their text is translated. Every other line keeps what
    // follows its last '=', so "-" and "]" pass through unchanged and "Open\tCtrl+O=7" becomes
    // "7".
    for (const QString& line : flat)
        out << (line.startsWith(QLatin1Char('[')) ? QStringLiteral("[") : line.section(QLatin1Char('='), -1));
    return out;
}

// Builds the expected built-in menu for one of the three document ids. All three share the File,
// View, Window and Help layout; the checkpoint id adds the connect item, the live id adds the two
// recording commands, and every id except video adds the properties item.
QStringList DocumentMenu(int id)
{
    const QString newCheckpoint = id == ids::IDR_CHECKPOINT ? QStringLiteral("&Nova kontrolna tačka...\tCtrl+N=57600")
                                                            : QStringLiteral("&Nova kontrolna tačka..\tCtrl+N=57600");
    QStringList menu = {QStringLiteral("[&Fajl]"),
                        newCheckpoint,
                        "Novi živi prikaz=34012",
                        "-",
                        "&Učitaj...\tCtrl+O=57601",
                        "Učitaj na početku...=34001",
                        "-",
                        "&Sačuvaj\tCtrl+S=57603",
                        "Sačuvaj k&ao...=57604",
                        "-",
                        "Skorašnji fajlovi=57616",
                        "-",
                        "Kraj=57665",
                        "]",
                        "[&Vidi]",
                        "&Toolbar=59392",
                        "&Statusna linija=59393",
                        "-"};
    if (id == ids::IDR_CHECKPOINT)
        menu << "Poveži se na Tervix=34005"
             << "-";
    menu << "&Zatvori=57602"
         << "Zatvori sve=34002"
         << "-";
    if (id == ids::IDR_LIVE)
        menu << "Snimanje=34013"
             << "Prikaz=34014";
    if (id != ids::IDR_VIDEO)
        menu << "Osobine...=34003"
             << "-";
    menu << "&Pregled=34007"
         << "Opcije...=34006"
         << "[Jezik/Language]"
         << "Srpski=34019"
         << "English=34018"
         << "]"
         << "]"
         << "[P&rozori]"
         << "&Naslaži=57650"
         << "&Rasporedi=57651"
         << "-"
         << "Rasporedi &ikone=57649"
         << "]"
         << "[P&omoć]"
         << "&O Quorvanel...=57664"
         << "]";
    return menu;
}

TEST(CameraResources, DocumentMenusInBothLanguages)
{
    // Built-in menus are compared text for text; the English ones only by structure and ids, since
    // their texts are translations. A few English texts are spot-checked after the loop.
    for (int id : {ids::IDR_CHECKPOINT, ids::IDR_LIVE, ids::IDR_VIDEO}) {
        SCOPED_TRACE(id);
        const auto serbian = ResourceModule::builtIn().menu(id);
        const auto english = English().menu(id);
        // A missing menu in either module ends the test, since both are dereferenced next.
        ASSERT_TRUE(serbian && english);
        EXPECT_EQ(Flatten(*serbian), DocumentMenu(id));
        EXPECT_EQ(Ids(Flatten(*english)), Ids(DocumentMenu(id)));
    }
    const QStringList english = Flatten(*English().menu(ids::IDR_LIVE));
    EXPECT_EQ(english.first(), QStringLiteral("[&File]"));
    EXPECT_TRUE(english.contains(QStringLiteral("&New checkpoint...\tCtrl+N=57600")));
    EXPECT_TRUE(english.contains(QStringLiteral("Recent files=57616")));
}

TEST(CameraResources, PopupMenusInBothLanguages)
{
    // Popup menus use the same flat form, and the first bracketed line is the popup's title
    // exactly as stored in the resource.
    const QStringList checkpoint = {"[_CkeckPoint_]",
                                    "&Sačuvaj\tCtrl+S=57603",
                                    "Sačuvaj k&ao...=57604",
                                    "-",
                                    "&Zatvori=57602",
                                    "Zatvori sve=34002",
                                    "-",
                                    "Poveži se na Tervix=34005",
                                    "-",
                                    "Osobine...=34003",
                                    "]"};
    const QStringList live = {"[_LIVE_]", "&Snimanje=34013", "&Prikaz bez snimanja=34014", "-", "&Zaustavi=34015", "]"};
    EXPECT_EQ(Flatten(*ResourceModule::builtIn().menu(ids::IDR_CHECKPOINT_POPUP)), checkpoint);
    EXPECT_EQ(Flatten(*ResourceModule::builtIn().menu(ids::IDR_LIVE_POPUP)), live);
    EXPECT_EQ(Ids(Flatten(*English().menu(ids::IDR_CHECKPOINT_POPUP))), Ids(checkpoint));
    EXPECT_EQ(Ids(Flatten(*English().menu(ids::IDR_LIVE_POPUP))), Ids(live));
    // The English live popup is also pinned text for text, not just by its ids.
    EXPECT_EQ(Flatten(*English().menu(ids::IDR_LIVE_POPUP)),
              QStringList({"[_LIVE_]", "&Record=34013", "&View without recording=34014", "-", "&Stop=34015", "]"}));
}

TEST(CameraResources, DocumentStringsAndIcons)
{
    const struct
    {
        int id;
        const char* serbian;
        const char* english;
    } cases[] = {
        {ids::IDR_CHECKPOINT, "\nView\nView\nQuorvanel fajlovi (*.qnw)\n.qnw\nQuorvanel.Document\nQuorvanel Document",
         "\nView\nView\nQuorvanel files (*.qnw)\n.qnw\nQuorvanel.Document\nQuorvanel Document"},
        {ids::IDR_LIVE,
         "\nUživo\nUživo\nQuorvanel uživo fajlovi (*.qnl)\n.qnl\nQuorvanelLive.Document\nQuorvanel Live Document",
         "\nLive\nLive\nQuorvanel live files (*.qnl)\n.qnl\nQuorvanelLive.Document\nQuorvanel Live Document"},
        {ids::IDR_VIDEO,
         "\nVideo\nVideo\nQuorvanel video fajlovi (*.qnv)\n.qnv\nQuorvanelVid.Document\nQuorvanel Video Document",
         "\nVideo\nVideo\nQuorvanel video files (*.qnv)\n.qnv\nQuorvanelVid.Document\nQuorvanel Video Document"},
    };
    // Each document string holds seven newline-separated fields, the first one empty. The two
    // languages differ only in the names and filter text; the extension and type names are
    // identical.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ResourceModule::builtIn().loadString(c.id), QString::fromUtf8(c.serbian));
        EXPECT_EQ(English().loadString(c.id), QString::fromUtf8(c.english));
        // Both modules must supply the document's icon at 32 and at 16 pixels; a null image means
        // that size is missing.
        for (ResourceModule* module : {&ResourceModule::builtIn(), &English()}) {
            EXPECT_FALSE(module->iconImage(c.id, QSize(32, 32)).isNull());
            EXPECT_FALSE(module->iconImage(c.id, QSize(16, 16)).isNull());
        }
    }
    // The template reads the seven fields: no window title, then the names, filter and file type.
    CMultiDocTemplate live(ids::IDR_LIVE, {}, {}, {});
    EXPECT_TRUE(live.GetDocString(CMultiDocTemplate::windowTitle).isEmpty());
    EXPECT_EQ(live.GetDocString(CMultiDocTemplate::docName), QStringLiteral("Uživo"));
    EXPECT_EQ(live.GetDocString(CMultiDocTemplate::filterName), QStringLiteral("Quorvanel uživo fajlovi (*.qnl)"));
    EXPECT_EQ(live.GetDocString(CMultiDocTemplate::filterExt), QStringLiteral(".qnl"));
    EXPECT_EQ(live.GetDocString(CMultiDocTemplate::regFileTypeName), QStringLiteral("Quorvanel Live Document"));
}

TEST(CameraResources, PromptsInBothLanguages)
{
    const struct
    {
        int id;
        const char* serbian;
        const char* english;
    } cases[] = {
        {57600, "Nova kontrolna tačka\nNova kontrolna tačka", "New checkpoint\nNew checkpoint"},
        {57601, "Učitaj postojeći prikaz\nOtvori", "Open an existing view\nOpen"},
        {57603, "Sačuvaj aktivni prikaz\nSačuvaj", "Save the active view\nSave"},
        {57604, "Sačuvaj aktivni dokument pod drugim nazivom\nSačuvaj kao",
         "Save the active document under a new name\nSave As"},
        {34001, "Izbor fajlova koji de učitavaju na početku\nOtvori na početku",
         "Choose the files that open at start-up\nOpen at start-up"},
        {34003, "Podešavanja trenutno izabrane kontrolne tačke\nKontrolna tačka",
         "Settings of the selected checkpoint\nCheckpoint"},
        {34005, "Poveži se na Tervix\nTervix", "Connect to Tervix\nTervix"},
        {34012, "Novi živi prikaz\nNovi živi prikaz", "New live view\nNew live view"},
        {34013, "Snimanje\nSnimanje", "Recording\nRecording"},
        {34014, "Prikaz bez snimanja\nPrikaz bez snimanja", "View without recording\nView without recording"},
        {34015, "Zaustavi prikaz/snimanje\nZaustavi", "Stop viewing or recording\nStop"},
    };
    // Each prompt is a status text, a newline, then a short tip; both languages must carry both
    // parts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ResourceModule::builtIn().loadString(c.id), QString::fromUtf8(c.serbian));
        EXPECT_EQ(English().loadString(c.id), QString::fromUtf8(c.english));
    }
    // Every recent-file slot from the first to the last shares one prompt, so the loop covers the
    // whole range in both languages.
    for (int id = ids::ID_FILE_MRU_FILE1; id <= ids::ID_FILE_MRU_LAST; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ResourceModule::builtIn().loadString(id), QStringLiteral("Otvori ovaj fajl"));
        EXPECT_EQ(English().loadString(id), QStringLiteral("Open this file"));
    }
}

// An open checkpoint window puts menu 1032 in the menu bar; the commands that nothing handles are
// disabled and carry their prompts; closing the window brings back the main menu.
TEST(CameraResources, CheckpointWindowShowsItsMenuWithUnhandledCommandsDisabled)
{
    // Every message box is answered No so that no question can block the test; the previous hook
    // is restored on the last line.
    const MessageBoxHook previous = SetMessageBoxForTesting([](const QString&, unsigned) { return IDNO; });
    CMDIFrameWnd main;
    ASSERT_TRUE(main.LoadFrame(ids::IDR_MAINFRAME));
    main.show();
    // The template pairs the checkpoint id with plain document and view classes and the checkpoint
    // frame; opening a document creates a child window whose menu takes over the menu bar.
    auto checkpoints = CMultiDocTemplate::Make<CDocument, C_PhotoFrame, CView>(ids::IDR_CHECKPOINT);
    checkpoints->SetMDIFrame(&main);
    CDocument* doc = checkpoints->OpenDocumentFile();
    ASSERT_NE(doc, nullptr);
    QStringList bar;
    // The top-level texts show which menu is active: four menus, including the window menu, while
    // a child is open.
    for (QAction* a : main.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&Fajl", "&Vidi", "P&rozori", "P&omoć"}));

    CommandRouter& router = main.GetCommandRouter();
    // updateAll runs the update pass over every command, so each action's enabled state and the
    // checks below reflect which commands have a handler.
    router.updateAll();
    for (int id : {ids::ID_FILE_NEW, ids::ID_FILE_OPEN, ids::ID_FILE_AUTOLOAD, ids::ID_CHECKPOINT_PROPERTIES,
                   ids::ID_CONNECT_TERVIX, ids::ID_FILE_NEW_LIVE, ids::ID_FILE_MRU_FILE1}) {
        SCOPED_TRACE(id);
        ASSERT_NE(router.findAction(id), nullptr);
        EXPECT_FALSE(router.findAction(id)->isEnabled());
    }
    // Cascade is the contrast case: it has a handler, so it stays enabled.
    EXPECT_TRUE(router.findAction(ids::ID_WINDOW_CASCADE)->isEnabled());
    // The part of a prompt before the newline becomes the action's status tip and the part after
    // it the tool tip.
    EXPECT_EQ(router.findAction(ids::ID_FILE_OPEN)->statusTip(), QStringLiteral("Učitaj postojeći prikaz"));
    EXPECT_EQ(router.findAction(ids::ID_CONNECT_TERVIX)->toolTip(), QStringLiteral("Tervix"));

    // Closing every document removes the child window, and the bar returns to the main frame's
    // three menus.
    checkpoints->CloseAllDocuments(false);
    bar.clear();
    for (QAction* a : main.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&Fajl", "&Vidi", "P&omoć"}));
    SetMessageBoxForTesting(previous);
}

} // namespace
