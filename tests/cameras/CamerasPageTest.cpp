// The camera page and its dialogs, driven as an operator drives them.
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "cameras/CD_Camera.h"
#include "cameras/CD_Event.h"
#include "cameras/CD_Terminal.h"
#include "cameras/CPP_CamerasGV.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/MessageBox.h"
#include "platform/profile/Profile.h"
#include "platform/protect/Protect.h"
#include "platform/resources/ResourceModule.h"

#include "MouseInput.h"
#include "PageRunner.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace platform::framework;
using platform::resources::ResourceModule;

namespace {

using Step = std::function<void(QDialog*)>;

// Runs one scripted step on each camera, terminal or event dialog as it is shown.
class DialogScript : public QObject
{
public:
    // The filter is installed on the application so it sees every widget's Show event. The
    // destructor removes it so a later test does not keep a filter on a destroyed script.
    DialogScript() { qApp->installEventFilter(this); }
    ~DialogScript() override { qApp->removeEventFilter(this); }

    // Steps are consumed front to back, one per watched dialog shown, in the order the page opens
    // them.
    std::deque<Step> steps;
    // Counts every watched dialog shown, whether or not a step was left for it; tests compare it
    // to see how often a dialog reopened.
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Only the camera, terminal and event dialogs take a step; the sheet, message boxes and
        // everything else pass through.
        if (event->type() != QEvent::Show || !dialog
            || !(qobject_cast<CD_Camera*>(dialog) || qobject_cast<CD_Terminal*>(dialog)
                 || qobject_cast<CD_Event*>(dialog)))
            return false;
        ++shown;
        // The step runs from a zero-delay timer owned by the dialog, so it acts once the dialog's
        // modal loop is waiting. The QPointer turns null if the dialog is deleted during the step.
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [this, guard] {
            if (steps.empty()) {
                // A dialog with no step left is a failure, and it is still rejected below so its
                // modal loop ends.
                ADD_FAILURE() << "unexpected dialog " << guard->windowTitle().toStdString();
            } else {
                Step step = std::move(steps.front());
                steps.pop_front();
                step(guard);
            }
            if (guard && guard->isVisible())
                guard->reject(); // a step that left its dialog open must not hang the test
        });
        // Returning false lets the Show event reach the dialog as usual.
        return false;
    }
};

// Press and release are sent synchronously, so the widget has handled both before this returns.
// Key 0 with a text types that character without a key code.
void SendKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types into the widget that has the dialog's focus.
void Type(QDialog* dialog, const QString& text)
{
    // Typing goes to the focused child, or to the dialog when nothing inside has focus. Each
    // character is its own key event, so a line edit sees them as typed one by one.
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    for (QChar c : text)
        SendKey(target, 0, QString(c));
}

void Press(QDialog* dialog, int key)
{
    SendKey(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
}

// Returns the first child that has both the given "controlId" property and type T, or null when
// none does. A widget without the property reads as 0.
template<class T> T* Item(QWidget* window, int id)
{
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->property("controlId").toInt() == id && qobject_cast<T*>(child))
            return qobject_cast<T*>(child);
    }
    return nullptr;
}

struct Box
{
    QString text;
    unsigned type;
};

class CamerasPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strUsername = QStringLiteral("tivalmor");
        theApp.m_strPassword = QStringLiteral("tajna");
        // Every message box is recorded with its text and style, then answered from the answers
        // queue. An empty queue answers OK, so a confirmation goes ahead unless a test queued a
        // Cancel.
        SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            boxes.push_back({text, type});
            if (answers.empty())
                return IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxForTesting({});
        // A leftover step means a dialog the test expected never appeared.
        EXPECT_TRUE(script.steps.empty()) << script.steps.size() << " steps were not run";
    }

    // The page in a sheet of the test's own (no sheet of the program shows it).
    void Run(const std::function<void(CPP_CamerasGV&)>& body)
    {
        CPropertySheet sheet(QStringLiteral("Test"));
        CPP_CamerasGV page;
        sheet.AddPage(&page);
        // The body runs once the sheet's modal loop is up, and the sheet is then rejected so
        // DoModal returns. The page is removed before the two locals go out of scope.
        QTimer::singleShot(0, &sheet, [&] {
            body(page);
            static_cast<QDialog&>(sheet).reject();
        });
        sheet.DoModal();
        sheet.RemovePage(&page);
    }

    static QAbstractButton* Button(CPP_CamerasGV& page, int id) { return page.DlgItem<QAbstractButton>(id); }

    // Column-0 texts in display order, which is how the lists show their sorting.
    static QStringList Texts(const CListCtrl* list)
    {
        QStringList texts;
        for (int i = 0; i < list->GetItemCount(); ++i)
            texts << list->GetItemText(i, 0);
        return texts;
    }

    // Lists the enabled buttons in a fixed order, so an expected list such as OnlyAdd compares as
    // a whole.
    static QList<int> Enabled(CPP_CamerasGV& page)
    {
        QList<int> enabled;
        for (int id : {ids::IDC_ADD_CAMERA, ids::IDC_REMOVE_CAMERA, ids::IDC_EDIT_CAMERA, ids::IDC_ADD_TERMINAL,
                       ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT, ids::IDC_REMOVE_EVENT}) {
            if (page.GetDlgItem(id)->isEnabled())
                enabled << id;
        }
        return enabled;
    }

    // The row is scrolled into view first, since a click at the centre of a row outside the
    // viewport would land elsewhere.
    static void Select(CListCtrl* list, int item)
    {
        list->scrollTo(list->model()->index(item, 0));
        testsupport::LeftClick(list->viewport(), list->visualRect(list->model()->index(item, 0)).center());
    }

    // Exact-match row of a text, or -1 when it is not listed.
    static int Find(const CListCtrl* list, const QString& text) { return int(Texts(list).indexOf(text)); }

    // The camera dialog: a name typed, an ID chosen, Enter.
    static Step EnterCamera(const QString& name, int idIndex = 0, int type = -1)
    {
        return [name, idIndex, type](QDialog* dialog) {
            auto* edit = Item<QLineEdit>(dialog, ids::IDC_CAMERA_NAME);
            edit->setFocus();
            edit->selectAll();
            Type(dialog, name);
            Item<QComboBox>(dialog, ids::IDC_CAMERA_ID)->setCurrentIndex(idIndex);
            if (type >= 0)
                dialog->findChildren<QRadioButton*>().at(type)->click();
            edit->setFocus();
            Press(dialog, Qt::Key_Return);
        };
    }

    // Used for the terminal and event dialogs, whose combos run from "00" to "15", so index n
    // shows n in two digits.
    static Step Choose(int comboId, int index)
    {
        return [comboId, index](QDialog* dialog) {
            Item<QComboBox>(dialog, comboId)->setCurrentIndex(index);
            Press(dialog, Qt::Key_Return);
        };
    }

    static Step Escape()
    {
        return [](QDialog* dialog) { Press(dialog, Qt::Key_Escape); };
    }

    // The click returns only after the dialog's modal loop ends, so the queued step has run by
    // then.
    void AddCamera(CPP_CamerasGV& page, const QString& name, int idIndex = 0)
    {
        script.steps.push_back(EnterCamera(name, idIndex));
        Button(page, ids::IDC_ADD_CAMERA)->click();
    }

    // Checks the rules the page must keep whatever the operator did. Camera, terminal and event
    // ids lie in 0..15. Each terminal's events rise strictly, so they are sorted and have no
    // duplicates. The camera list shows the map's names in the map's order. The page leaves the
    // global camera map empty.
    static void ExpectInvariants(const CPP_CamerasGV& page)
    {
        QStringList names;
        for (const auto& [name, camera] : page.m_mapCameras) {
            names << name;
            EXPECT_TRUE(camera.m_nCameraID >= 0 && camera.m_nCameraID <= 15) << name.toStdString();
            for (const auto& [terminal, events] : camera.m_mapTerminals) {
                EXPECT_TRUE(terminal >= 0 && terminal <= 15);
                for (qsizetype i = 0; i < events.size(); ++i) {
                    EXPECT_TRUE(events[i] >= 0 && events[i] <= 15);
                    if (i > 0) {
                        EXPECT_LT(events[i - 1], events[i]);
                    }
                }
            }
        }
        EXPECT_EQ(Texts(page.m_listCameras), names);
        EXPECT_TRUE(g_mapCameras.empty());
    }

    DialogScript script;
    std::vector<Box> boxes;
    std::deque<int> answers;
};

// Button state with no camera selected: only adding is possible.
const QList<int> OnlyAdd{ids::IDC_ADD_CAMERA};

TEST_F(CamerasPage, FirstShowIsEmptyWithUserAndHiddenPassword)
{
    Run([&](CPP_CamerasGV& page) {
        EXPECT_EQ(page.GetTabText(), QStringLiteral("Kamere"));
        EXPECT_EQ(page.GetRuntimeClass(), CRuntimeClass::FromName("CPP_CamerasGV"));
        for (CListCtrl* list : {page.m_listCameras, page.m_listTerminals, page.m_listEvents}) {
            EXPECT_EQ(list->GetItemCount(), 0);
            EXPECT_EQ(list->GetColumnCount(), 1);
            EXPECT_TRUE(list->horizontalHeader()->isHidden());
            EXPECT_EQ(list->GetExtendedStyle(), LVS_EX_FULLROWSELECT);
            EXPECT_FALSE(list->GetStyle() & LVS_OWNERDATA);
        }
        EXPECT_EQ(page.m_listCameras->GetColumnWidth(0), 158);
        EXPECT_EQ(page.m_listTerminals->GetColumnWidth(0), 48);
        EXPECT_EQ(page.m_listEvents->GetColumnWidth(0), 48);
        EXPECT_EQ(Enabled(page), OnlyAdd);
        EXPECT_EQ(page.DlgItem<QLineEdit>(ids::IDC_CAM_USER)->text(), QStringLiteral("tivalmor"));
        EXPECT_EQ(page.m_editPassword->text(), QStringLiteral("tajna"));
        // Five characters show as five stars while the show check box is off.
        EXPECT_EQ(page.m_editPassword->displayText(), QStringLiteral("*****"));
        EXPECT_FALSE(page.DlgItem<QCheckBox>(ids::IDC_SHOW_PASSWORD)->isChecked());
        ExpectInvariants(page);
    });
    // Creating the page by its runtime class name must give the same type, and a fresh page
    // already reads the application's user name.
    std::unique_ptr<QObject> made(CRuntimeClass::FromName("CPP_CamerasGV")->CreateObject());
    auto* page = qobject_cast<CPP_CamerasGV*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->m_mapCameras.empty());
    EXPECT_EQ(page->m_strUser, QStringLiteral("tivalmor"));
}

TEST_F(CamerasPage, AddingRefusesEmptyAndTakenNamesAndReopensWithWhatWasEntered)
{
    Run([&](CPP_CamerasGV& page) {
        // An empty name: no message, the dialog stays open with the focus on the name.
        script.steps.push_back([](QDialog* dialog) {
            auto* name = Item<QLineEdit>(dialog, ids::IDC_CAMERA_NAME);
            EXPECT_EQ(name->text(), QString());
            EXPECT_EQ(Item<QComboBox>(dialog, ids::IDC_CAMERA_ID)->currentText(), QStringLiteral("01"));
            EXPECT_TRUE(Item<QRadioButton>(dialog, ids::IDC_CAMERA_AXIS)->isChecked());
            Item<QAbstractButton>(dialog, IDOK)->click();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->focusWidget(), name);
            Type(dialog, QStringLiteral("   ")); // blanks are a name
            Press(dialog, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible());
        });
        Button(page, ids::IDC_ADD_CAMERA)->click();
        // The empty-name refusal shows no message box; only the focus moves.
        EXPECT_TRUE(boxes.empty());
        AddCamera(page, QStringLiteral("Ulaz"), 0);
        // The first camera, taken with the defaults the dialog opened with, gets kind 0, port 80
        // and the defaults flag set; ID index 0 is stored as 0.
        ASSERT_EQ(page.m_mapCameras.count(QStringLiteral("Ulaz")), 1u);
        const C_Camera& ulaz = page.m_mapCameras.at(QStringLiteral("Ulaz"));
        EXPECT_EQ(ulaz.m_nCameraID, 0);
        EXPECT_EQ(ulaz.m_nType, 0);
        EXPECT_EQ(ulaz.m_nPort, 80);
        EXPECT_TRUE(ulaz.m_bAxisDefaults);

        // A taken name: 1094, then the same dialog with the name and ID entered; Escape changes nothing.
        script.steps.push_back(EnterCamera(QStringLiteral("Ulaz"), 6));
        script.steps.push_back([](QDialog* dialog) {
            EXPECT_EQ(Item<QLineEdit>(dialog, ids::IDC_CAMERA_NAME)->text(), QStringLiteral("Ulaz"));
            EXPECT_EQ(Item<QComboBox>(dialog, ids::IDC_CAMERA_ID)->currentText(), QStringLiteral("07"));
            Press(dialog, Qt::Key_Escape);
        });
        Button(page, ids::IDC_ADD_CAMERA)->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Naziv već postoji."));
        EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);

        // GeoVision: kind 1, port 21.
        script.steps.push_back(EnterCamera(QStringLiteral("Dvorište"), 15, 1));
        Button(page, ids::IDC_ADD_CAMERA)->click();
        const C_Camera& geo = page.m_mapCameras.at(QStringLiteral("Dvorište"));
        EXPECT_EQ(geo.m_nType, 1);
        EXPECT_EQ(geo.m_nPort, 21);
        EXPECT_EQ(geo.m_nCameraID, 15);
        // The list is sorted by text, so the all-blank name comes before the names that start with
        // letters.
        EXPECT_EQ(Texts(page.m_listCameras), (QStringList{"   ", "Dvorište", "Ulaz"}));
        EXPECT_EQ(page.m_listCameras->GetSelectedItem(), -1);
        EXPECT_EQ(Enabled(page), OnlyAdd);
        ExpectInvariants(page);
    });
    // Five dialogs: the blank-name one, the first camera, the taken name and its reopened copy,
    // then the third camera.
    EXPECT_EQ(script.shown, 5);
}

TEST_F(CamerasPage, EditingKeepsOrRenamesAndRefusesAnotherCamerasName)
{
    Run([&](CPP_CamerasGV& page) {
        AddCamera(page, QStringLiteral("Ulaz"), 0);
        AddCamera(page, QStringLiteral("Izlaz"), 3);
        // Terminals are written straight into the map to check that editing carries them over.
        page.m_mapCameras.at(QStringLiteral("Ulaz")).m_mapTerminals[3] = {1, 7};

        Select(page.m_listCameras, Find(page.m_listCameras, QStringLiteral("Ulaz")));
        // A selected camera enables remove, edit and add-terminal; terminal and event removal stay
        // off because no terminal is selected yet.
        EXPECT_EQ(Enabled(page), (QList<int>{ids::IDC_ADD_CAMERA, ids::IDC_REMOVE_CAMERA, ids::IDC_EDIT_CAMERA,
                                             ids::IDC_ADD_TERMINAL}));
        EXPECT_EQ(Texts(page.m_listTerminals), QStringList{"03"});
        // The same name is accepted; the dialog opens with the camera's ID.
        script.steps.push_back([](QDialog* dialog) {
            EXPECT_EQ(Item<QLineEdit>(dialog, ids::IDC_CAMERA_NAME)->text(), QStringLiteral("Ulaz"));
            EXPECT_EQ(Item<QComboBox>(dialog, ids::IDC_CAMERA_ID)->currentText(), QStringLiteral("01"));
            Item<QComboBox>(dialog, ids::IDC_CAMERA_ID)->setCurrentIndex(4);
            Press(dialog, Qt::Key_Return);
        });
        Button(page, ids::IDC_EDIT_CAMERA)->click();
        EXPECT_TRUE(boxes.empty());
        // An edit clears the selection and empties the terminal list, so every later action has to
        // select again.
        EXPECT_EQ(page.m_mapCameras.at(QStringLiteral("Ulaz")).m_nCameraID, 4);
        EXPECT_EQ(page.m_listCameras->GetSelectedItem(), -1);
        EXPECT_EQ(page.m_listTerminals->GetItemCount(), 0);

        // Another camera's name: 1094 and the dialog again; a name differing only in case is taken.
        Select(page.m_listCameras, Find(page.m_listCameras, QStringLiteral("Ulaz")));
        // The first step tries the other camera's name; the second sees the reopened dialog
        // holding what was entered and retries with the lowercase form.
        script.steps.push_back(EnterCamera(QStringLiteral("Izlaz"), 4));
        script.steps.push_back([](QDialog* dialog) {
            EXPECT_EQ(Item<QLineEdit>(dialog, ids::IDC_CAMERA_NAME)->text(), QStringLiteral("Izlaz"));
            EnterCamera(QStringLiteral("izlaz"), 4)(dialog);
        });
        // A double click on a row opens the same edit dialog as the Edit button.
        testsupport::LeftDoubleClick(
            page.m_listCameras->viewport(),
            page.m_listCameras
                ->visualRect(page.m_listCameras->model()->index(Find(page.m_listCameras, QStringLiteral("Ulaz")), 0))
                .center());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Naziv već postoji."));
        // The lowercase form is accepted as a distinct name, so the rename goes through and the
        // list shows both spellings side by side.
        EXPECT_EQ(Texts(page.m_listCameras), (QStringList{"Izlaz", "izlaz"}));
        const C_Camera& renamed = page.m_mapCameras.at(QStringLiteral("izlaz"));
        // The renamed camera keeps its terminals and port and takes the newly chosen ID.
        EXPECT_EQ(renamed.m_mapTerminals.at(3), (QList<int>{1, 7}));
        EXPECT_EQ(renamed.m_nPort, 80);
        EXPECT_EQ(renamed.m_nCameraID, 4);

        // A double click on empty space opens nothing.
        const int shown = script.shown;
        testsupport::LeftDoubleClick(page.m_listCameras->viewport(),
                                     QPoint(5, page.m_listCameras->viewport()->height() - 3));
        EXPECT_EQ(script.shown, shown);
        EXPECT_EQ(Enabled(page), OnlyAdd);
        ExpectInvariants(page);
    });
}

TEST_F(CamerasPage, EditingTakesTheChosenKindAndKeepsPortDefaultsFileAndAssignment)
{
    // Port and defaults flag follow the kind the camera was added as and are not changed by
    // editing to another kind: added as kind 1 keeps port 21 and false, added as kind 0 keeps port
    // 80 and true.
    const struct
    {
        const char* name;
        int addedAs; // radio index: 0 Axis, 1 GeoVision
        int editedTo;
        int port;
        bool axisDefaults;
    } cases[] = {
        {"GeoVision kept", 1, 1, 21, false},
        {"Axis made GeoVision", 0, 1, 80, true},
        {"GeoVision made Axis", 1, 0, 21, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CPP_CamerasGV& page) {
            script.steps.push_back(EnterCamera(QStringLiteral("Kapija"), 2, c.addedAs));
            Button(page, ids::IDC_ADD_CAMERA)->click();
            ASSERT_EQ(page.m_mapCameras.count(QStringLiteral("Kapija")), 1u);
            page.m_mapCameras.at(QStringLiteral("Kapija")).m_mapTerminals[4] = {2, 9};
            EXPECT_EQ(page.m_mapCameras.at(QStringLiteral("Kapija")).m_nType, c.addedAs);

            Select(page.m_listCameras, 0);
            // The step captures the current case by reference; it runs inside this Run call, while
            // that case is still alive.
            script.steps.push_back([&](QDialog* dialog) {
                // The dialog shows the camera's own kind and ID.
                const QList<QRadioButton*> kinds = dialog->findChildren<QRadioButton*>();
                ASSERT_EQ(kinds.size(), 3);
                EXPECT_TRUE(kinds.at(c.addedAs)->isChecked());
                EXPECT_FALSE(kinds.at(1 - c.addedAs)->isChecked());
                // ID index 2 was chosen when adding, shown as "03".
                EXPECT_EQ(Item<QComboBox>(dialog, ids::IDC_CAMERA_ID)->currentText(), QStringLiteral("03"));
                EnterCamera(QStringLiteral("Kapija"), 5, c.editedTo)(dialog);
            });
            Button(page, ids::IDC_EDIT_CAMERA)->click();
            const C_Camera& edited = page.m_mapCameras.at(QStringLiteral("Kapija"));
            EXPECT_EQ(edited.m_nType, c.editedTo);
            EXPECT_EQ(edited.m_nCameraID, 5);
            EXPECT_EQ(edited.m_nPort, c.port);
            EXPECT_EQ(edited.m_bAxisDefaults, c.axisDefaults);
            // Editing leaves the file name and the terminal map exactly as they were.
            EXPECT_EQ(edited.m_strFileName, QStringLiteral("cam0.jpg"));
            EXPECT_EQ(edited.m_mapTerminals, (std::map<int, QList<int>>{{4, {2, 9}}}));
            ExpectInvariants(page);
        });
    }
    // Two dialogs per case across three cases.
    EXPECT_EQ(script.shown, 6);
}

TEST_F(CamerasPage, TerminalsAndEventsWithTheirMessagesAndConfirmations)
{
    Run([&](CPP_CamerasGV& page) {
        AddCamera(page, QStringLiteral("Ulaz"));
        Select(page.m_listCameras, 0);

        script.steps.push_back([](QDialog* dialog) {
            EXPECT_EQ(Item<QLabel>(dialog, ids::IDC_DLG_CAMERA_NAME)->text(), QStringLiteral("Ulaz"));
            // The terminal combo offers 16 ids.
            EXPECT_EQ(Item<QComboBox>(dialog, ids::IDC_TERMINAL_ID)->count(), 16);
            Choose(ids::IDC_TERMINAL_ID, 3)(dialog);
        });
        Button(page, ids::IDC_ADD_TERMINAL)->click();
        EXPECT_EQ(Texts(page.m_listTerminals), QStringList{"03"});

        // The terminal again: 1096, the dialog with 03 chosen, Cancel.
        script.steps.push_back(Choose(ids::IDC_TERMINAL_ID, 3));
        script.steps.push_back([](QDialog* dialog) {
            EXPECT_EQ(Item<QComboBox>(dialog, ids::IDC_TERMINAL_ID)->currentText(), QStringLiteral("03"));
            Item<QAbstractButton>(dialog, IDCANCEL)->click();
        });
        Button(page, ids::IDC_ADD_TERMINAL)->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Terminal 03 je već dodeljen kameri 'Ulaz'"));
        EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);
        // The refused terminal was not added, so the camera still has one.
        EXPECT_EQ(page.m_mapCameras.at(QStringLiteral("Ulaz")).m_mapTerminals.size(), 1u);

        script.steps.push_back(Choose(ids::IDC_TERMINAL_ID, 12));
        Button(page, ids::IDC_ADD_TERMINAL)->click();
        EXPECT_EQ(Texts(page.m_listTerminals), (QStringList{"03", "12"}));

        // Selecting a terminal enables adding events and removing the terminal.
        Select(page.m_listTerminals, 0);
        EXPECT_TRUE(Enabled(page).contains(ids::IDC_ADD_EVENT));
        EXPECT_TRUE(Enabled(page).contains(ids::IDC_REMOVE_TERMINAL));
        script.steps.push_back([](QDialog* dialog) {
            EXPECT_EQ(Item<QLabel>(dialog, ids::IDC_DLG_TERMINAL)->text(), QStringLiteral("03"));
            Choose(ids::IDC_EVENT_ID, 5)(dialog);
        });
        Button(page, ids::IDC_ADD_EVENT)->click();
        // The terminal is selected again before each further step, so the event list and buttons
        // reflect terminal 03.
        Select(page.m_listTerminals, 0);
        script.steps.push_back(Choose(ids::IDC_EVENT_ID, 2));
        Button(page, ids::IDC_ADD_EVENT)->click();
        Select(page.m_listTerminals, 0);
        // Events are kept sorted: 05 was added first, but 02 is listed first.
        EXPECT_EQ(Texts(page.m_listEvents), (QStringList{"02", "05"}));
        script.steps.push_back(Choose(ids::IDC_EVENT_ID, 5));
        script.steps.push_back(Escape());
        Button(page, ids::IDC_ADD_EVENT)->click();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, QStringLiteral("Događaj 05 je već dodeljen terminalu 03 i kameri 'Ulaz'."));
        // The duplicate was refused, and the map holds the sorted pair.
        EXPECT_EQ(page.m_mapCameras.at(QStringLiteral("Ulaz")).m_mapTerminals.at(3), (QList<int>{2, 5}));

        // Remove event 02: Cancel first, then OK.
        Select(page.m_listTerminals, 0);
        Select(page.m_listEvents, 0);
        EXPECT_TRUE(Enabled(page).contains(ids::IDC_REMOVE_EVENT));
        // One Cancel is queued: the first confirmation is refused, and the next falls back to the
        // hook's default OK.
        answers = {IDCANCEL};
        Button(page, ids::IDC_REMOVE_EVENT)->click();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[2].text,
                  QStringLiteral(
                      "Da li ste sigurni da želite da uklonite događaj 02 sa spiska terminala 03 i kamere 'Ulaz'?"));
        EXPECT_EQ(boxes[2].type, MB_ICONQUESTION | MB_OKCANCEL);
        EXPECT_EQ(Texts(page.m_listEvents), (QStringList{"02", "05"}));
        Button(page, ids::IDC_REMOVE_EVENT)->click();
        EXPECT_EQ(Texts(page.m_listEvents), QStringList{"05"});

        // Remove terminal 03 with its events.
        answers = {IDCANCEL};
        Button(page, ids::IDC_REMOVE_TERMINAL)->click();
        EXPECT_EQ(boxes.back().text,
                  QStringLiteral("Da li ste sigurni da želite da uklonite terminal 03 sa liste kamere 'Ulaz'?"));
        EXPECT_EQ(Texts(page.m_listTerminals), (QStringList{"03", "12"}));
        Button(page, ids::IDC_REMOVE_TERMINAL)->click();
        EXPECT_EQ(Texts(page.m_listTerminals), QStringList{"12"});
        // Removing a terminal takes its events with it and clears the event list.
        EXPECT_EQ(page.m_listEvents->GetItemCount(), 0);
        EXPECT_EQ(page.m_mapCameras.at(QStringLiteral("Ulaz")).m_mapTerminals.count(3), 0u);
        ExpectInvariants(page);

        // A click on empty space of the terminal list drops the terminal.
        Select(page.m_listTerminals, 0);
        testsupport::LeftClick(page.m_listTerminals->viewport(),
                               QPoint(5, page.m_listTerminals->viewport()->height() - 3));
        EXPECT_FALSE(Enabled(page).contains(ids::IDC_REMOVE_TERMINAL));
        EXPECT_FALSE(Enabled(page).contains(ids::IDC_ADD_EVENT));

        // Remove the last camera: Cancel, then OK; its terminals and events go with it.
        answers = {IDCANCEL};
        Button(page, ids::IDC_REMOVE_CAMERA)->click();
        EXPECT_EQ(boxes.back().text, QStringLiteral("Da li ste sigurni da želite da uklonite kameru 'Ulaz'?"));
        EXPECT_EQ(page.m_mapCameras.size(), 1u);
        Button(page, ids::IDC_REMOVE_CAMERA)->click();
        EXPECT_TRUE(page.m_mapCameras.empty());
        EXPECT_EQ(page.m_listCameras->GetItemCount(), 0);
        EXPECT_EQ(page.m_listTerminals->GetItemCount(), 0);
        for (int id : {ids::IDC_ADD_TERMINAL, ids::IDC_REMOVE_TERMINAL, ids::IDC_ADD_EVENT, ids::IDC_REMOVE_EVENT,
                       ids::IDC_REMOVE_CAMERA})
            EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
        // Nothing is selected any more: the remaining buttons do nothing.
        for (int id : {ids::IDC_EDIT_CAMERA, ids::IDC_REMOVE_CAMERA, ids::IDC_ADD_TERMINAL, ids::IDC_ADD_EVENT,
                       ids::IDC_REMOVE_EVENT, ids::IDC_REMOVE_TERMINAL}) {
            // Forcing each button on and clicking it with nothing selected must open no dialog;
            // the script would report any camera, terminal or event dialog as unexpected.
            page.GetDlgItem(id)->setEnabled(true);
            Button(page, id)->click();
        }
        ExpectInvariants(page);
    });
}

TEST_F(CamerasPage, NamesThatLookLikeFormatsQuotesOtherScriptsAndLongNames)
{
    // The names include quote marks, format-like text, Cyrillic, accented Latin letters and a
    // 300-character run, to check they reach the list, dialogs and messages unchanged.
    const QStringList names = {QStringLiteral("\"Ulaz\" 'A'"), QStringLiteral("%s"),          QStringLiteral("%1 %2"),
                               QStringLiteral("Камера"),       QStringLiteral("Žica"),        QStringLiteral("Čvor"),
                               QStringLiteral("Šupa"),         QString(300, QLatin1Char('k'))};
    Run([&](CPP_CamerasGV& page) {
        for (const QString& name : names)
            AddCamera(page, name);
        // The list shows every name unchanged, including the long one, in the sorted order pinned
        // here.
        EXPECT_EQ(Texts(page.m_listCameras), (QStringList{"\"Ulaz\" 'A'", "%1 %2", "%s", QString(300, QLatin1Char('k')),
                                                          "Šupa", "Žica", "Čvor", "Камера"}));
        for (const QString& name : names) {
            SCOPED_TRACE(name.left(12).toStdString());
            Select(page.m_listCameras, Find(page.m_listCameras, name));
            script.steps.push_back([name](QDialog* dialog) {
                EXPECT_EQ(Item<QLabel>(dialog, ids::IDC_DLG_CAMERA_NAME)->text(), name);
                Choose(ids::IDC_TERMINAL_ID, 1)(dialog);
            });
            Button(page, ids::IDC_ADD_TERMINAL)->click();
            // The same terminal again: 1096, then the dialog once more, escaped.
            script.steps.push_back(Choose(ids::IDC_TERMINAL_ID, 1));
            script.steps.push_back(Escape());
            Button(page, ids::IDC_ADD_TERMINAL)->click();
            // The name appears literally in the message, so "%s" and "%1 %2" are not expanded as
            // format arguments.
            EXPECT_EQ(boxes.back().text, QStringLiteral("Terminal 01 je već dodeljen kameri '") + name + u'\'');
            Select(page.m_listCameras, Find(page.m_listCameras, name));
            // Each removal is cancelled, so all eight cameras stay for the invariant check at the
            // end.
            answers = {IDCANCEL};
            Button(page, ids::IDC_REMOVE_CAMERA)->click();
            EXPECT_EQ(boxes.back().text,
                      QStringLiteral("Da li ste sigurni da želite da uklonite kameru '") + name + QStringLiteral("'?"));
        }
        ExpectInvariants(page);
    });
}

TEST_F(CamerasPage, ShowCheckSwitchesThePasswordAndNothingIsSaved)
{
    Run([&](CPP_CamerasGV& page) {
        auto* check = page.DlgItem<QCheckBox>(ids::IDC_SHOW_PASSWORD);
        check->click();
        // The check box flips the member and the echo mode together; a second click masks the
        // password again.
        EXPECT_TRUE(page.m_bShowPassword);
        EXPECT_EQ(page.m_editPassword->displayText(), QStringLiteral("tajna"));
        check->click();
        EXPECT_EQ(page.m_editPassword->displayText(), QStringLiteral("*****"));

        auto* user = page.DlgItem<QLineEdit>(ids::IDC_CAM_USER);
        user->setFocus();
        // The cursor moves to the end so the typed "2" is appended. The page's members follow the
        // edits as they change.
        user->end(false);
        SendKey(user, 0, QStringLiteral("2"));
        EXPECT_EQ(page.m_strUser, QStringLiteral("tivalmor2"));
        page.m_editPassword->setText(QStringLiteral("nova"));
        EXPECT_EQ(page.m_strPassword, QStringLiteral("nova"));
        AddCamera(page, QStringLiteral("Ulaz"));
    });
    // Rejecting the sheet leaves the application's user and password as SetUp set them, and the
    // page's cameras never reach the global map.
    EXPECT_EQ(theApp.m_strUsername, QStringLiteral("tivalmor"));
    EXPECT_EQ(theApp.m_strPassword, QStringLiteral("tajna"));
    EXPECT_TRUE(g_mapCameras.empty());
}

TEST_F(CamerasPage, TheStoredUserAndPasswordStayInTheSettingsFileWhateverThePageTakes)
{
    // Starts from empty settings and a fixed registry key, so the profile read back below holds
    // only what this test wrote.
    testsupport::TestEnvironment::instance()->clearSettings();
    theApp.SetRegistryKey(QStringLiteral("Tivalmor"));
    const QString section = QLatin1String(settings::kSection);
    // As the options command stores them: the user name as it stands, the password protected.
    const std::optional<QString> stored = platform::protect::Protect(QStringLiteral("tajna"));
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(theApp.WriteProfileString(section, QLatin1String(settings::kUsername), QStringLiteral("tivalmor")));
    ASSERT_TRUE(theApp.WriteProfileString(section, QLatin1String(settings::kPassword), *stored));

    CPP_CamerasGV page;
    const int result = testsupport::RunSheet({&page}, [&](CPropertySheet& sheet) {
        page.DlgItem<QLineEdit>(ids::IDC_CAM_USER)->setText(QStringLiteral("operater"));
        page.m_editPassword->setText(QStringLiteral("nova; \"šifra\""));
        // OK applies the page: the user member takes the new name, while the stored settings must
        // stay as written.
        qobject_cast<QAbstractButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(page.m_strUser, QStringLiteral("operater"));

    // A newly built profile reads what is actually stored.
    const platform::profile::Profile reread;
    EXPECT_EQ(reread.GetProfileString(section, QLatin1String(settings::kUsername)), QStringLiteral("tivalmor"));
    const QString password = reread.GetProfileString(section, QLatin1String(settings::kPassword));
    EXPECT_EQ(password, *stored);
    // The stored value still unprotects to the original password.
    EXPECT_EQ(platform::protect::ReadSecret(password), QStringLiteral("tajna"));
    // Settings are cleared again so later tests do not see these values.
    testsupport::TestEnvironment::instance()->clearSettings();
}

TEST_F(CamerasPage, IdTypedIntoTheListStaysOneOfItsItems)
{
    Run([&](CPP_CamerasGV& page) {
        script.steps.push_back([](QDialog* dialog) {
            auto* combo = Item<QComboBox>(dialog, ids::IDC_CAMERA_ID);
            // The combo is not editable, so typed text can only move the selection among "01" to
            // "16".
            EXPECT_FALSE(combo->isEditable());
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            EXPECT_EQ(items.first(), QStringLiteral("01"));
            EXPECT_EQ(items.last(), QStringLiteral("16"));
            EXPECT_EQ(items.size(), 16);
            Item<QLineEdit>(dialog, ids::IDC_CAMERA_NAME)->setText(QStringLiteral("Ulaz"));
            combo->setFocus();
            // Out-of-range numbers, letters and a minus sign are typed; after each one the combo
            // must still have a current item.
            for (const char* typed : {"17", "00", "99", "ab", "-1"}) {
                Type(dialog, QString::fromLatin1(typed));
                EXPECT_GE(combo->currentIndex(), 0) << typed;
            }
            Press(dialog, Qt::Key_Return);
        });
        Button(page, ids::IDC_ADD_CAMERA)->click();
        // The stored ID therefore lies in 0..15, as ExpectInvariants checks.
        ExpectInvariants(page);
        ASSERT_EQ(page.m_mapCameras.size(), 1u);
    });
}

} // namespace
