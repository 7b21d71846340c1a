// The texts of the camera page, its dialogs and its messages, in Serbian and in English.
#include "ResourceIds.h"
#include "cameras/CD_Camera.h"
#include "cameras/CD_Event.h"
#include "cameras/CD_Terminal.h"
#include "cameras/CPP_CamerasGV.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/StringFormat.h"
#include "platform/resources/ResourceModule.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace platform::framework;
using platform::resources::ResourceModule;

namespace {

// Loads the English resource library on the first call and keeps it in a function-local static, so
// every later call returns the same module and it stays loaded until the program exits.
ResourceModule& English()
{
    static std::unique_ptr<ResourceModule> module = ResourceModule::loadLibrary(QStringLiteral(QUORVANEL_ENGLISH_SO));
    return *module;
}

// The visible texts of a template window's controls, in template order, with its caption first.
QStringList Texts(const QString& caption, const QList<QWidget*>& controls)
{
    // The caption goes first, so element 0 of each expected list is the window title or the tab
    // text.
    QStringList texts{caption};
    for (QWidget* control : controls) {
        // Other controls, such as edit fields or lists, add nothing to the list; an empty string
        // in the expected lists is a label, button or group box whose text is empty.
        if (auto* label = qobject_cast<QLabel*>(control))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            texts << group->title();
    }
    return texts;
}

// The zero-delay timer fires only once DoModal's modal loop is running, so the dialog is fully set
// up when its texts are read; reject then ends the loop, and DoModal returns with `texts` filled.
template<class Dialog> QStringList DialogTexts(const QString& png)
{
    Dialog dialog;
    QStringList texts;
    QTimer::singleShot(0, &dialog, [&] {
        texts = Texts(dialog.windowTitle(), dialog.GetControls());
        // A screenshot is saved only when QUORVANEL_GRAB_DIR is set and non-empty; `png` is just
        // the file name inside that directory, e.g. "1101-en.png".
        if (!qEnvironmentVariableIsEmpty("QUORVANEL_GRAB_DIR"))
            dialog.grab().save(QDir(qEnvironmentVariable("QUORVANEL_GRAB_DIR")).filePath(png));
        dialog.reject();
    });
    dialog.DoModal();
    return texts;
}

// A page only shows inside a property sheet, so this follows the same timer pattern as
// DialogTexts, but on the sheet's modal loop.
QStringList PageTexts(const QString& png)
{
    CPropertySheet sheet(QStringLiteral("Test"));
    CPP_CamerasGV page;
    sheet.AddPage(&page);
    QStringList texts;
    QTimer::singleShot(0, &sheet, [&] {
        texts = Texts(page.GetTabText(), page.GetControls());
        if (!qEnvironmentVariableIsEmpty("QUORVANEL_GRAB_DIR"))
            page.grab().save(QDir(qEnvironmentVariable("QUORVANEL_GRAB_DIR")).filePath(png));
        // The static_cast compiles because the sheet has QDialog as a base; reject on it ends the
        // sheet's modal loop.
        static_cast<QDialog&>(sheet).reject();
    });
    sheet.DoModal();
    // `page` is declared after `sheet`, so it is destroyed first; removing it here keeps the sheet
    // from holding a pointer to a page that is already gone.
    sheet.RemovePage(&page);
    return texts;
}

// One row of expected texts; a null `module` means no resource module is current, and for that row
// the test expects the Serbian texts.
struct Language
{
    const char* name;
    ResourceModule* module;
    QStringList page, camera, terminal, event, messages;
};

} // namespace

TEST(CamerasTexts, EveryControlAndMessageInBothLanguages)
{
    ASSERT_NE(&English(), nullptr);
    const Language languages[] = {
        {"sr",
         nullptr,
         {"Kamere", "+", "-", "Izmene...", "+", "-", "+", "-", "Kamere", "Terminali", "Događaji", "Šifra", "Ime", "",
          "Prikaži"},
         {"Kamera", "&Naziv", "&ID", "Vrsta", "&Axis", "&GeoVision", "A&CTi", "U redu", "Odustani"},
         {"Terminal", "U redu", "Odustani", "ID terminala:", "Kamera:", ""},
         {"Događaj", "U redu", "Odustani", "Kamera:", "Terminal:", "", "", "Događaj:"},
         {"Naziv već postoji.", "Da li ste sigurni da želite da uklonite kameru '%s'?",
          "Terminal 03 je već dodeljen kameri '%s'",
          "Da li ste sigurni da želite da uklonite terminal 03 sa liste kamere '%s'?",
          "Događaj 05 je već dodeljen terminalu 03 i kameri '%s'.",
          "Da li ste sigurni da želite da uklonite događaj 05 sa spiska terminala 03 i kamere '%s'?"}},
        {"en",
         &English(),
         {"Cameras", "+", "-", "Edit...", "+", "-", "+", "-", "Cameras", "Terminals", "Events", "Pass", "Usr", "",
          "Show"},
         {"Camera", "&Name", "&ID", "Type", "&Axis", "&GeoVision", "A&CTi", "OK", "Cancel"},
         {"Terminal", "OK", "Cancel", "Terminal ID:", "Camera:", ""},
         {"Event", "OK", "Cancel", "Camera:", "Terminal:", "", "", "Event:"},
         {"The name already exists.", "Are you sure you want to remove camera '%s'?",
          "Terminal 03 is already assigned to camera '%s'",
          "Are you sure you want to remove terminal 03 from the list of camera '%s'?",
          "Event 05 is already assigned to terminal 03 and camera '%s'.",
          "Are you sure you want to remove event 05 from the list of terminal 03 and camera '%s'?"}},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        // The module must be current before any page or dialog is built and before FormatResource
        // runs, because each of them reads its texts from it.
        ResourceModule::setCurrent(language.module);
        // For "sr" the suffix is "-sr.png", so the page screenshot is saved as "1100-sr.png".
        const QString suffix = QStringLiteral("-%1.png").arg(QLatin1String(language.name));
        EXPECT_EQ(PageTexts(QStringLiteral("1100") + suffix), language.page);
        // The statics that show the camera and the terminal start empty, as the members do.
        EXPECT_EQ(DialogTexts<CD_Camera>(QStringLiteral("1101") + suffix), language.camera);
        EXPECT_EQ(DialogTexts<CD_Terminal>(QStringLiteral("1104") + suffix), language.terminal);
        EXPECT_EQ(DialogTexts<CD_Event>(QStringLiteral("1107") + suffix), language.event);

        // Passing the literal "%s" as the camera name keeps a visible placeholder in the result,
        // so the expected strings do not depend on any real name.
        const QString name = QStringLiteral("%s");
        // The arguments show how numbers are written: IDS_TERMINAL_ASSIGNED receives the int 3 and
        // the expected text reads "Terminal 03", while IDS_REMOVE_TERMINAL receives the ready-made
        // string "03"; IDS_REMOVE_EVENT with 5 and 3 must yield "05" and "03".
        const QStringList messages = {
            FormatResource(ids::IDS_CAMERA_NAME_EXISTS),
            FormatResource(ids::IDS_REMOVE_CAMERA, name),
            FormatResource(ids::IDS_TERMINAL_ASSIGNED, 3, name),
            FormatResource(ids::IDS_REMOVE_TERMINAL, QStringLiteral("03"), name),
            FormatResource(ids::IDS_EVENT_ASSIGNED, 5, QStringLiteral("03"), name),
            FormatResource(ids::IDS_REMOVE_EVENT, 5, 3, name),
        };
        EXPECT_EQ(messages, language.messages);
    }
    // Clears the current module so later tests do not run with the English resources still
    // current.
    ResourceModule::setCurrent(nullptr);
}
