/*
 * Exercises the user-database mapping dialog against a throwaway SQLite file whose table, view and
 * column names carry blanks, mixed case, non-ASCII letters and an SQL keyword, plus a view left
 * broken by dropping its table. The fixture redirects message boxes and database errors into
 * lists, builds the file, points theApp's connection at it and clears the stored mapping. Each
 * test may store a mapping in theApp before constructing the dialog, then drives the open dialog's
 * widgets from the lambda given to RunModal. After the dialog closes, the tests compare what it
 * wrote back to theApp and run the query it wrote.
 */
#include "ModalRunner.h"
#include "QtPrinters.h"
#include "SqliteFile.h"
#include "WidgetItems.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/controls/CStaticPic.h"
#include "browser/dialogs/CD_UserDatabase.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include "TestPictures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using browser::CD_UserDatabase;
using testsupport::Items;
using testsupport::RunModal;
using namespace platform::framework;

namespace {

// Chooses the item as the operator does; false when the list does not hold it.
bool Choose(QComboBox* combo, const QString& text)
{
    // Exact, case-sensitive match, so "Ime" never picks "ime"; a miss yields -1, and
    // setCurrentIndex(-1) leaves the combo with no selection, so a failed Choose also drops any
    // earlier choice.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    return index >= 0;
}

// Looks the button up by its dialog resource id; a fatal assertion here ends only Click, not the
// calling test, and streams the id into the failure text.
void Click(CD_UserDatabase& dlg, int id)
{
    auto* button = dlg.DlgItem<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    // click() also flips checkable buttons, so radio buttons and check boxes change state as when
    // pressed.
    button->click();
}

// Column names per dialog role; an empty photo leaves the photo list as it is.
struct Mapping
{
    QString dateTime, name, mediaId, event, terminal, department, photo;
};

// The application's mapping members as one record, to compare before and after.
struct AppMapping
{
    // Role order matches Current(): date-time, name, media id, event, terminal, department, photo.
    QStringList fields;
    bool noPhoto, imagePath;
    QString table, sql;
    short mode;
    // The defaulted comparison checks every member, so any change made by a refused OK shows up.
    bool operator==(const AppMapping&) const = default;
};

// Reads theApp directly at each call, so two calls bracket exactly what happened in between.
AppMapping Current()
{
    return {{theApp.m_strDateTimeField, theApp.m_strNameField, theApp.m_strMediaIDField, theApp.m_strEventField,
             theApp.m_strTerminalField, theApp.m_strDepartmentField, theApp.m_strPhotoField},
            theApp.m_bNoPhoto,
            theApp.m_bImagePath,
            theApp.m_strTable,
            theApp.m_strUserSQL,
            theApp.m_nUserDbMode};
}

// Each test gets a fresh temporary directory and database, while theApp and the message-box hook
// are process-wide, so SetUp replaces them and TearDown restores them.
class UserDatabaseDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The operator's locale orders the sorted lists.
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        // Pins the global placeholder id before any dialog exists; the IDB_NOSNAPSHOT expectations
        // in the tests below are written against this value.
        g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
        // Database errors go to m_log instead of being reported; the lambda captures this, so
        // TearDown must clear the reporter before the fixture is destroyed.
        platform::db::CADODatabase::SetErrorReporter([this](const QString& text) { m_log << text; });
        // Every message box answers IDOK at once and records its text and type in call order, so a
        // refused OK can be checked without a modal box blocking the test; the previous hook is
        // kept for TearDown.
        m_previousHook = SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            m_messages << text;
            m_types << type;
            return IDOK;
        });
        // The file behind the path column is green while the blob stored in the table is red, so
        // the preview's pixel colour tells which source was shown.
        m_photoFile = m_dir.filePath(QStringLiteral("slika.png"));
        ASSERT_TRUE(QImage::fromData(testsupport::SolidPng(Qt::green)).save(m_photoFile));

        const QString file = m_dir.filePath(QStringLiteral("korisnik.db"));
        // An ASSERT inside this lambda returns from the lambda only, not from SetUp.
        ASSERT_TRUE(testsupport::FillSqlite(file, [this](QSqlDatabase& db) {
            QSqlQuery q(db);
            // The first table's name holds a blank, and its columns a blank, a non-ASCII letter
            // and the keyword FROM; mešovito mixes letter case and Č to test locale ordering;
            // Pokvaren is created over Obrisana, which is then dropped, leaving a view whose
            // select fails, since SQLite does not refuse dropping a table a view depends on.
            for (const char* sql :
                 {"create table \"Registracije 2026\" (\"DatumVreme\" text, \"Ime\" text, \"Media ID\" text,"
                  " \"Događaj\" integer, \"Terminal\" text, \"Sektor\" text, \"Slika\" blob, \"Putanja\" text,"
                  " \"Napomena\" text, \"Od FROM do\" text)",
                  "create table osoba (id integer, ime text)",
                  "create table \"mešovito\" (zeta text, \"Beta\" text, alfa text, \"Čas\" text, cev text,"
                  " \"Zec\" text)",
                  "insert into \"mešovito\" values ('z1', 'b1', 'a1', 'č1', 'c1', 'Z1')",
                  "create view \"Pregled\" as select \"Ime\", \"Sektor\" from \"Registracije 2026\"",
                  "create table Obrisana (a integer)", "create view \"Pokvaren\" as select a from Obrisana",
                  "drop table Obrisana"}) {
                ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
            }
            // Row one: the doubled quote stores a single apostrophe, the red PNG goes in as bytes
            // in Slika, the green file's path goes in Putanja, and Napomena holds text that is
            // neither an image nor a path.
            ASSERT_TRUE(q.prepare(QStringLiteral("insert into \"Registracije 2026\" values "
                                                 "('2026-03-07 08:05:00', 'Ana O''Brien', '12345678', 1, '3', "
                                                 "'Uprava', ?, ?, 'tekst', 'x')")));
            q.addBindValue(testsupport::SolidPng(Qt::red));
            q.addBindValue(m_photoFile);
            ASSERT_TRUE(q.exec());
            // Row two covers the empty cases: x'' is a zero-length blob, the path points nowhere,
            // and Napomena and the last column are NULL.
            ASSERT_TRUE(q.exec(QStringLiteral("insert into \"Registracije 2026\" values "
                                              "('2026-03-07 09:00:00', 'Mira', '22222222', 2, '4', 'Čuvari', "
                                              "x'', '/nema/takve.png', null, null)")));
        }));
        // The connection is not among the fields ResetApp clears, so it survives into the test;
        // TearDown clears it separately.
        theApp.m_strConnection = testsupport::SqliteConnection(file);
        ResetApp();
    }
    void TearDown() override
    {
        // m_previousLocale was default-constructed with the fixture, before SetUp changed the
        // default, so it holds the earlier default locale.
        QLocale::setDefault(m_previousLocale);
        SetMessageBoxForTesting(m_previousHook);
        platform::db::CADODatabase::SetErrorReporter({});
        ResetApp();
        theApp.m_strConnection.clear();
    }

    // Clears the nine stored strings, both photo flags and the mode (0 is table mode); loops call
    // it between cases because each accepted dialog writes to theApp.
    static void ResetApp()
    {
        for (QString* s : {&theApp.m_strDateTimeField, &theApp.m_strNameField, &theApp.m_strMediaIDField,
                           &theApp.m_strEventField, &theApp.m_strTerminalField, &theApp.m_strDepartmentField,
                           &theApp.m_strPhotoField, &theApp.m_strTable, &theApp.m_strUserSQL})
            s->clear();
        theApp.m_bNoPhoto = false;
        theApp.m_bImagePath = false;
        theApp.m_nUserDbMode = 0;
    }

    // The date-time name is streamed on failure to identify the mapping; each failed choice leaves
    // that list unselected.
    static void Map(CD_UserDatabase& dlg, const Mapping& m)
    {
        EXPECT_TRUE(Choose(dlg.m_cbDateTime, m.dateTime)) << m.dateTime.toStdString();
        EXPECT_TRUE(Choose(dlg.m_cbName, m.name));
        EXPECT_TRUE(Choose(dlg.m_cbMediaID, m.mediaId));
        EXPECT_TRUE(Choose(dlg.m_cbEvent, m.event));
        EXPECT_TRUE(Choose(dlg.m_cbTerminal, m.terminal));
        EXPECT_TRUE(Choose(dlg.m_cbDepartment, m.department));
        if (!m.photo.isEmpty()) {
            EXPECT_TRUE(Choose(dlg.m_cbPhoto, m.photo));
        }
    }

    // The six text previews in role order; the photo has no text preview, only the picture.
    static QStringList Previews(const CD_UserDatabase& dlg)
    {
        return {dlg.m_edDateTime->text(), dlg.m_edName->text(),     dlg.m_edMediaID->text(),
                dlg.m_edEvent->text(),    dlg.m_edTerminal->text(), dlg.m_edDepartment->text()};
    }

    // The complete mapping onto "Registracije 2026", one existing column per role.
    const Mapping m_full{QStringLiteral("DatumVreme"), QStringLiteral("Ime"),      QStringLiteral("Media ID"),
                         QStringLiteral("Događaj"),    QStringLiteral("Terminal"), QStringLiteral("Sektor"),
                         QStringLiteral("Slika")};
    QTemporaryDir m_dir;
    QString m_photoFile;
    QStringList m_messages;
    QList<unsigned> m_types;
    QStringList m_log;
    MessageBoxHook m_previousHook;
    QLocale m_previousLocale;
};

// The first table's ten columns in the order the dialog lists them under the Serbian locale, not
// in creation order: DatumVreme precedes Događaj because a sorts before o.
const QString kColumns[] = {QStringLiteral("DatumVreme"), QStringLiteral("Događaj"),  QStringLiteral("Ime"),
                            QStringLiteral("Media ID"),   QStringLiteral("Napomena"), QStringLiteral("Od FROM do"),
                            QStringLiteral("Putanja"),    QStringLiteral("Sektor"),   QStringLiteral("Slika"),
                            QStringLiteral("Terminal")};

TEST_F(UserDatabaseDialog, TableModeListsTablesAndViewsFindsTheStoredMappingAndWritesTheQuery)
{
    theApp.m_strTable = QStringLiteral("registracije 2026"); // letter case differs
    theApp.m_strDateTimeField = QStringLiteral("datumvreme");
    theApp.m_strNameField = QStringLiteral("IME");
    theApp.m_strMediaIDField = QStringLiteral("media id");
    theApp.m_strEventField = QStringLiteral("događaj");
    theApp.m_strTerminalField = QStringLiteral("Terminal");
    theApp.m_strDepartmentField = QStringLiteral("Nema više"); // no longer in the table
    theApp.m_strPhotoField = QStringLiteral("slika");
    CD_UserDatabase dlg;
    const int result = RunModal(dlg, [&] {
        // Tables and views alike, including the broken view, sorted without regard to letter case:
        // lowercase mešovito precedes Pokvaren.
        EXPECT_EQ(Items(dlg.m_cbTable),
                  (QStringList{QStringLiteral("mešovito"), QStringLiteral("osoba"), QStringLiteral("Pokvaren"),
                               QStringLiteral("Pregled"), QStringLiteral("Registracije 2026")}));
        // The stored table name, given in lowercase, still matched.
        EXPECT_TRUE(dlg.m_bTableFound);
        EXPECT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbTable), QStringLiteral("Registracije 2026"));
        EXPECT_EQ(Items(dlg.m_cbName), QStringList(std::begin(kColumns), std::end(kColumns)));
        // The photo list offers every column, the same as any other role.
        EXPECT_EQ(Items(dlg.m_cbPhoto), Items(dlg.m_cbDateTime));

        // The stored names are found without regard to case; the missing one selects nothing.
        EXPECT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbMediaID), QStringLiteral("Media ID"));
        EXPECT_EQ(dlg.m_cbDepartment->currentIndex(), -1);
        // Previews come from the first row; the department preview stays empty while its list has
        // no selection.
        EXPECT_EQ(Previews(dlg),
                  (QStringList{QStringLiteral("2026-03-07 08:05:00"), QStringLiteral("Ana O'Brien"),
                               QStringLiteral("12345678"), QStringLiteral("1"), QStringLiteral("3"), QString()}));
        // The stored photo field, matched without regard to case, shows the red Slika bytes
        // decoded.
        EXPECT_EQ(dlg.PhotoPlaceholder(), 0);
        EXPECT_TRUE(dlg.m_picPhoto->m_img.IsValid());
        EXPECT_EQ(dlg.m_picPhoto->m_img.Image().pixelColor(2, 2), QColor(Qt::red));

        // The department unchosen: refused, and nothing reaches the application.
        const AppMapping before = Current();
        // The hook answers the error box, so the dialog stays open and the test continues inside
        // it.
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(m_messages, QStringList{QStringLiteral("Niste definisali sva polja ")});
        EXPECT_EQ(m_types.value(0), MB_ICONERROR | MB_OK);
        EXPECT_EQ(Current(), before);

        // Choosing fills the preview at once from the first row.
        EXPECT_TRUE(Choose(dlg.m_cbDepartment, QStringLiteral("Sektor")));
        EXPECT_EQ(dlg.m_edDepartment->text(), QStringLiteral("Uprava"));
        // Now all six roles are set, so OK closes the dialog and RunModal returns IDOK.
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // SQLite reads unquoted names without regard to case: only blanks and other letters need quotes.
    EXPECT_EQ(theApp.m_strUserSQL, QStringLiteral("SELECT DatumVreme, Ime, \"Media ID\", \"Događaj\", Terminal, "
                                                  "Sektor, Slika FROM \"Registracije 2026\""));
    // The stored fields take the columns' real case, not the lowercase or uppercase names stored
    // before; the table name likewise.
    EXPECT_EQ(Current().fields,
              (QStringList{QStringLiteral("DatumVreme"), QStringLiteral("Ime"), QStringLiteral("Media ID"),
                           QStringLiteral("Događaj"), QStringLiteral("Terminal"), QStringLiteral("Sektor"),
                           QStringLiteral("Slika")}));
    EXPECT_EQ(theApp.m_strTable, QStringLiteral("Registracije 2026"));
    EXPECT_EQ(theApp.m_nUserDbMode, 0);
    EXPECT_FALSE(dlg.m_dbUser.IsOpen()) << "the dialog's connection ends with it";

    // The written query runs.
    platform::db::CADODatabase db;
    ASSERT_TRUE(db.Open(theApp.m_strConnection));
    platform::db::CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(theApp.m_strUserSQL)) << db.GetLastError().toStdString();
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(UserDatabaseDialog, ColumnsStandInAlphabeticalOrderAndAnIndexIsAPlaceInIt)
{
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        // No stored table: the alphabetically first is chosen.
        ASSERT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbTable), QStringLiteral("mešovito"));
        // Serbian order puts c before č, so cev precedes Čas, and ignores case, so Beta follows
        // alfa even though B precedes a in code points.
        const QStringList alphabetical{QStringLiteral("alfa"), QStringLiteral("Beta"), QStringLiteral("cev"),
                                       QStringLiteral("Čas"),  QStringLiteral("Zec"),  QStringLiteral("zeta")};
        const auto lists = {dlg.m_cbDateTime, dlg.m_cbName,       dlg.m_cbMediaID, dlg.m_cbEvent,
                            dlg.m_cbTerminal, dlg.m_cbDepartment, dlg.m_cbPhoto};
        // A freshly chosen table preselects its alphabetically first column everywhere.
        for (QComboBox* list : lists) {
            EXPECT_EQ(Items(list), alphabetical);
            EXPECT_EQ(CD_UserDatabase::GetComboText(list), QStringLiteral("alfa"));
        }
        // Every role shows alfa's value a1 in its preview.
        EXPECT_EQ(Previews(dlg), QStringList(6, QStringLiteral("a1")));

        ASSERT_TRUE(Choose(dlg.m_cbName, QStringLiteral("Zec")));
        // The index is the place in the sorted list: alfa 0, Beta 1, cev 2, Čas 3, Zec 4, whereas
        // Zec is the sixth column of the table.
        EXPECT_EQ(dlg.m_nTableFieldIndex[CD_UserDatabase::Name], 4);
        EXPECT_EQ(dlg.m_edName->text(), QStringLiteral("Z1"));
        ASSERT_TRUE(Choose(dlg.m_cbEvent, QStringLiteral("Čas")));
        EXPECT_EQ(dlg.m_nTableFieldIndex[CD_UserDatabase::Event], 3);

        // The query's columns in the same order; back in table mode the indexes name the same columns.
        Click(dlg, ids::IDC_UDB_SQL_MODE);
        dlg.m_edSQL->setPlainText(QStringLiteral("select \"Zec\", zeta, cev, \"Čas\" from \"mešovito\""));
        Click(dlg, ids::IDC_UDB_RUN_QUERY);
        // The query's four columns sorted: cev, Čas, Zec, zeta, so index 4 does not exist here; on
        // return to table mode the saved 4 and 3 again select Zec and Čas.
        EXPECT_EQ(Items(dlg.m_cbName), (QStringList{QStringLiteral("cev"), QStringLiteral("Čas"), QStringLiteral("Zec"),
                                                    QStringLiteral("zeta")}));
        EXPECT_EQ(dlg.m_edName->text(), QStringLiteral("c1"));
        // Switching back reloads the table's columns and restores table mode's indexes together
        // with their previews.
        Click(dlg, ids::IDC_UDB_TABLE_MODE);
        EXPECT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbName), QStringLiteral("Zec"));
        EXPECT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbEvent), QStringLiteral("Čas"));
        EXPECT_EQ(dlg.m_edName->text(), QStringLiteral("Z1"));
        EXPECT_EQ(dlg.m_edEvent->text(), QStringLiteral("č1"));
    });
}

TEST_F(UserDatabaseDialog, TogglesOfAnAssistiveTechnologyRunTheHandlersAsClicksDo)
{
    theApp.m_strTable = QStringLiteral("Registracije 2026");
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        // Performs the toggle the way a screen reader would, through the accessibility action
        // rather than a mouse click; an ASSERT in here returns from the lambda only.
        const auto toggle = [&](int id) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dlg.GetDlgItem(id));
            ASSERT_TRUE(iface && iface->actionInterface()) << id;
            EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            auto* button = dlg.DlgItem<QAbstractButton>(id);
            const bool checkedBefore = button->isChecked();
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            // The click follows from the event loop, after the client has its answer.
            const QDeadlineTimer deadline(2000);
            // Pumps events in slices of up to 20 ms until the check state flips or two seconds
            // pass; if it never flips, the expectations after the call fail instead of the test
            // hanging.
            while (button->isChecked() == checkedBefore && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        // Table mode at start: the query edit and the run button are off.
        ASSERT_FALSE(dlg.m_edSQL->isEnabled());
        ASSERT_FALSE(dlg.m_btnRunQuery->isEnabled());

        // "SQL upit": the mode changes and the query edit and "Izvrši upit" take over from the table list.
        toggle(ids::IDC_UDB_SQL_MODE);
        // The accessibility toggle reached the same handler as a click: the mode is now 1.
        EXPECT_EQ(dlg.m_nMode, 1);
        EXPECT_TRUE(dlg.m_edSQL->isEnabled());
        EXPECT_TRUE(dlg.m_btnRunQuery->isEnabled());
        EXPECT_FALSE(dlg.m_cbTable->isEnabled());
        EXPECT_EQ(dlg.m_cbName->count(), 0) << "no query yet: the table's columns are gone";

        // "Bez fotografije": the photo list and "Putanja do fajla" are disabled.
        toggle(ids::IDC_UDB_NO_PHOTO);
        EXPECT_TRUE(dlg.m_bNoPhoto);
        EXPECT_FALSE(dlg.m_cbPhoto->isEnabled());
        EXPECT_FALSE(dlg.m_chkImagePath->isEnabled());

        // "Tabela" again: the table's columns are back.
        toggle(ids::IDC_UDB_TABLE_MODE);
        // Back in table mode the stored table's columns are reloaded without choosing the table
        // again.
        EXPECT_EQ(dlg.m_nMode, 0);
        EXPECT_TRUE(dlg.m_cbTable->isEnabled());
        EXPECT_EQ(Items(dlg.m_cbName), QStringList(std::begin(kColumns), std::end(kColumns)));
    });
}

TEST_F(UserDatabaseDialog, AColumnNamedWithFromAndNoPhotoGiveTheirOwnColumnLists)
{
    struct Case
    {
        const char* name;
        bool noPhoto;
        const char* query;
    };
    const Case cases[] = {
        {"photo", false,
         "SELECT \"Od FROM do\", Ime, \"Media ID\", \"Događaj\", Terminal, Sektor, Slika FROM "
         "\"Registracije 2026\""},
        {"no photo", true,
         "SELECT \"Od FROM do\", Ime, \"Media ID\", \"Događaj\", Terminal, Sektor FROM "
         "\"Registracije 2026\""},
    };
    // Each case starts from a cleared theApp because the previous case's OK wrote its query there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetApp();
        theApp.m_strTable = QStringLiteral("Registracije 2026");
        CD_UserDatabase dlg;
        RunModal(dlg, [&] {
            Mapping m = m_full;
            // The date-time role uses the column whose name contains FROM; the expected query
            // quotes it and still has a single FROM clause naming the table.
            m.dateTime = QStringLiteral("Od FROM do");
            Map(dlg, m);
            // With no photo the photo list, the path check box and the picture are disabled, and
            // the expected query drops Slika although Map chose it.
            if (c.noPhoto) {
                Click(dlg, ids::IDC_UDB_NO_PHOTO);
                EXPECT_FALSE(dlg.m_cbPhoto->isEnabled());
                EXPECT_FALSE(dlg.m_chkImagePath->isEnabled());
                EXPECT_FALSE(dlg.m_picPhoto->m_img.IsEnabled());
            }
            Click(dlg, IDOK);
        });
        EXPECT_EQ(theApp.m_strUserSQL, QString::fromUtf8(c.query));
        EXPECT_EQ(theApp.m_bNoPhoto, c.noPhoto);
    }
}

TEST_F(UserDatabaseDialog, PhotoPreviewShowsBytesPathsAndPlaceholders)
{
    struct Case
    {
        const char* column;
        bool imagePath;
        bool secondRowOnly; // the first row is deleted first
        int placeholder;    // 0: the column's picture
    };
    // Traced to the data: Slika in row one is the red PNG, in row two zero bytes; Napomena is text
    // in row one and NULL in row two; read as a path, Putanja's row one is the green file and row
    // two a missing file. Empty or NULL values thus give IDB_NOPHOTO, unusable contents
    // IDB_NOSNAPSHOT.
    const Case cases[] = {
        {"Slika", false, false, 0},
        {"Slika", false, true, ids::IDB_NOPHOTO},        // zero bytes
        {"Napomena", false, false, ids::IDB_NOSNAPSHOT}, // text, not bytes
        {"Napomena", false, true, ids::IDB_NOPHOTO},     // NULL
        {"Putanja", true, false, 0},
        {"Putanja", true, true, ids::IDB_NOSNAPSHOT},   // a path that does not exist
        {"Napomena", true, false, ids::IDB_NOSNAPSHOT}, // text that is no path
    };
    for (const Case& c : cases) {
        // The trace names column, path flag and row, so a failing case can be told apart.
        SCOPED_TRACE(std::string(c.column) + (c.imagePath ? " path" : "") + (c.secondRowOnly ? " second" : ""));
        ResetApp();
        theApp.m_bImagePath = c.imagePath;
        // Mode 1 makes the dialog open in SQL mode and run the stored query; with the where clause
        // only the second row remains.
        theApp.m_nUserDbMode = 1;
        theApp.m_strUserSQL = QStringLiteral("select * from \"Registracije 2026\"")
                              + (c.secondRowOnly ? QStringLiteral(" where \"Ime\" = 'Mira'") : QString());
        CD_UserDatabase dlg;
        RunModal(dlg, [&] {
            ASSERT_TRUE(Choose(dlg.m_cbPhoto, QString::fromUtf8(c.column)));
            EXPECT_EQ(dlg.PhotoPlaceholder(), c.placeholder);
            const QImage shown = dlg.m_picPhoto->m_img.Image();
            // A shown picture is checked by colour: green proves the path was followed, red that
            // the bytes were decoded.
            if (c.placeholder == 0)
                EXPECT_EQ(shown.pixelColor(2, 2), QColor(c.imagePath ? Qt::green : Qt::red));
            else
                EXPECT_EQ(shown, platform::resources::ResourceModule::current()
                                     .bitmap(c.placeholder)
                                     .convertToFormat(shown.format()));
        });
    }
}

TEST_F(UserDatabaseDialog, AFailingTableOrQueryReplacesThePreviousPhotoAndKeepsTheDialogUsable)
{
    theApp.m_strTable = QStringLiteral("Registracije 2026");
    theApp.m_strPhotoField = QStringLiteral("Slika");
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        // The stored table and photo field give the real picture at start.
        ASSERT_EQ(dlg.PhotoPlaceholder(), 0);
        // A view whose table is gone: its columns cannot be read, its select fails.
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Pokvaren")));
        // The broken view yields no row, so the red picture is replaced by the placeholder and all
        // six previews are empty strings.
        EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOSNAPSHOT);
        EXPECT_EQ(Previews(dlg), QStringList(6));

        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Registracije 2026")));
        ASSERT_TRUE(Choose(dlg.m_cbPhoto, QStringLiteral("Slika")));
        ASSERT_EQ(dlg.PhotoPlaceholder(), 0);
        // A table dropped while the dialog is open.
        ASSERT_TRUE(dlg.m_dbUser.Execute(QStringLiteral("drop table osoba")));
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("osoba")));
        // Choosing it lists no columns and again replaces the picture.
        EXPECT_EQ(dlg.m_cbName->count(), 0);
        EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOSNAPSHOT);

        // SQL mode: a syntax error, then a query without rows, then one that works.
        Click(dlg, ids::IDC_UDB_SQL_MODE);
        EXPECT_TRUE(dlg.m_edSQL->isEnabled());
        EXPECT_FALSE(dlg.m_cbTable->isEnabled());
        dlg.m_edSQL->setPlainText(QStringLiteral("selec * frm"));
        // The syntax error leaves every list empty.
        Click(dlg, ids::IDC_UDB_RUN_QUERY);
        EXPECT_EQ(dlg.m_cbName->count(), 0);
        EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOSNAPSHOT);

        dlg.m_edSQL->setPlainText(QStringLiteral("select \"Ime\", \"Slika\" from \"Registracije 2026\" where 1 = 0"));
        Click(dlg, ids::IDC_UDB_RUN_QUERY);
        // The query's columns are listed from the result even without a row; previews stay empty
        // and no picture is shown.
        EXPECT_EQ(Items(dlg.m_cbName), (QStringList{QStringLiteral("Ime"), QStringLiteral("Slika")}));
        EXPECT_EQ(Previews(dlg), QStringList(6));
        EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOSNAPSHOT);

        dlg.m_edSQL->setPlainText(QStringLiteral(" \n\tselect * from \"Registracije 2026\""));
        // Leading blanks, a newline and a tab do not stop the query from running.
        Click(dlg, ids::IDC_UDB_RUN_QUERY);
        // All ten columns; the photo list starts at its first sorted column.
        EXPECT_EQ(dlg.m_cbName->count(), 10);
        EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOSNAPSHOT) << "index 0 is the date column, text";
        // Mapping Slika as the photo brings back the red picture.
        Map(dlg, m_full);
        EXPECT_EQ(dlg.PhotoPlaceholder(), 0);
        // Typed but not run: OK keeps the query whose columns are listed.
        dlg.m_edSQL->setPlainText(QStringLiteral("select 1"));
        Click(dlg, IDOK);
    });
    // The stored query is the last one run, not the edited text, and the mode stays SQL.
    EXPECT_EQ(theApp.m_strUserSQL, QStringLiteral("select * from \"Registracije 2026\""));
    EXPECT_EQ(theApp.m_nUserDbMode, 1);
}

TEST_F(UserDatabaseDialog, EachModeKeepsItsIndexesUntilItsTableOrQueryChanges)
{
    theApp.m_strTable = QStringLiteral("Registracije 2026");
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        // A freshly chosen table preselects the first column everywhere.
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Pregled")));
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Registracije 2026")));
        for (QComboBox* list : {dlg.m_cbDateTime, dlg.m_cbName, dlg.m_cbPhoto})
            EXPECT_EQ(list->currentIndex(), 0);
        ASSERT_TRUE(Choose(dlg.m_cbName, QStringLiteral("Ime")));
        // Remembers table mode's index for Ime, to compare after the round trip through SQL mode.
        const int tableIndex = dlg.m_cbName->currentIndex();

        Click(dlg, ids::IDC_UDB_SQL_MODE);
        dlg.m_edSQL->setPlainText(QStringLiteral("select \"Sektor\", \"Ime\" from \"Registracije 2026\""));
        Click(dlg, ids::IDC_UDB_RUN_QUERY);
        // Sektor is index 1 of the query's sorted columns (Ime, Sektor), so the two modes now hold
        // different Name indexes.
        ASSERT_TRUE(Choose(dlg.m_cbName, QStringLiteral("Sektor")));

        Click(dlg, ids::IDC_UDB_TABLE_MODE);
        // Returning restores table mode's index and its first-row preview.
        EXPECT_EQ(dlg.m_cbName->currentIndex(), tableIndex);
        EXPECT_EQ(dlg.m_edName->text(), QStringLiteral("Ana O'Brien"));
        Click(dlg, ids::IDC_UDB_SQL_MODE);
        // The SQL mode's choice survives the round trip too; its preview is row one's Sektor
        // value.
        EXPECT_EQ(CD_UserDatabase::GetComboText(dlg.m_cbName), QStringLiteral("Sektor"));
        EXPECT_EQ(dlg.m_edName->text(), QStringLiteral("Uprava"));

        // Another query resets the SQL mode's indexes, another table the table mode's.
        dlg.m_edSQL->setPlainText(QStringLiteral("select \"Sektor\", \"Ime\" from \"Pregled\""));
        // A different query resets the SQL indexes to 0, although its columns are the same.
        Click(dlg, ids::IDC_UDB_RUN_QUERY);
        EXPECT_EQ(dlg.m_cbName->currentIndex(), 0);
        Click(dlg, ids::IDC_UDB_TABLE_MODE);
        // Pregled differs from the current table, so its two columns come with the indexes reset
        // to 0.
        ASSERT_TRUE(Choose(dlg.m_cbTable, QStringLiteral("Pregled")));
        EXPECT_EQ(dlg.m_cbName->currentIndex(), 0);
        EXPECT_EQ(Items(dlg.m_cbName).size(), 2);
    });
}

TEST_F(UserDatabaseDialog, NoConnectionOrNoTablesGivesEmptyListsAndARefusedOK)
{
    // Lives through the loop, so the second connection's directory exists; no tables are ever
    // created in it.
    QTemporaryDir empty;
    // An unknown provider fails to open; the empty SQLite file opens but lists nothing.
    const QString cases[] = {QStringLiteral("Provider=Nothing"),
                             testsupport::SqliteConnection(empty.filePath(QStringLiteral("e.db")))};
    for (const QString& connection : cases) {
        SCOPED_TRACE(connection.toStdString());
        // Messages from the previous case are cleared so each case checks only its own.
        m_messages.clear();
        theApp.m_strConnection = connection;
        CD_UserDatabase dlg;
        const int result = RunModal(dlg, [&] {
            EXPECT_EQ(dlg.m_cbTable->count(), 0);
            EXPECT_EQ(dlg.m_cbName->count(), 0);
            EXPECT_FALSE(dlg.m_bTableFound);
            EXPECT_EQ(dlg.PhotoPlaceholder(), ids::IDB_NOSNAPSHOT);
            // With nothing mapped OK is refused and the dialog stays open; reject() then ends it
            // with IDCANCEL.
            Click(dlg, IDOK);
            EXPECT_TRUE(dlg.isVisible());
            // Escape cancels.
            dlg.reject();
        });
        EXPECT_EQ(result, IDCANCEL);
        // Only the connection that cannot open adds the wrong-database message, and it comes
        // before the refusal.
        QStringList expected;
        if (connection == cases[0])
            expected << QStringLiteral("Niste izabrali odgovarajuću bazu podataka.");
        expected << QStringLiteral("Niste definisali sva polja ");
        EXPECT_EQ(m_messages, expected);
        // theApp keeps exactly the reset state: seven empty field names, both flags false, no
        // table, no query, mode 0.
        EXPECT_EQ(Current(), AppMapping({QStringList(7), false, false, {}, {}, 0}));
    }
}

TEST_F(UserDatabaseDialog, StoredQueryOpensInSqlModeAndGrabsToAPicture)
{
    // Mode 1 with a stored query: the dialog opens in SQL mode, puts the query in the edit and
    // runs it.
    theApp.m_nUserDbMode = 1;
    theApp.m_strUserSQL = QStringLiteral("select * from \"Registracije 2026\"");
    theApp.m_strDateTimeField = QStringLiteral("DatumVreme");
    theApp.m_strPhotoField = QStringLiteral("Slika");
    CD_UserDatabase dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.m_edSQL->toPlainText(), theApp.m_strUserSQL);
        EXPECT_FALSE(dlg.m_cbTable->isEnabled());
        // The date-time preview comes from the first row of the stored query.
        EXPECT_EQ(dlg.m_edDateTime->text(), QStringLiteral("2026-03-07 08:05:00"));
        EXPECT_EQ(dlg.PhotoPlaceholder(), 0);
        // When the environment variable names a directory, the open dialog is saved there as a PNG
        // for inspection; otherwise nothing is written.
        const QString out = qEnvironmentVariable("QUORVANEL_GRAB_DIR");
        if (!out.isEmpty())
            dlg.grab().save(out + QStringLiteral("/user-database-1142.png"));
    });
}

} // namespace
