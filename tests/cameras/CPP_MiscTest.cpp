/*
 * Tests the options pages CPP_Misc and CPP_Video inside a property sheet run by RunSheet. The
 * checks cover how CPP_Misc starts from the start-up globals, which boxes are visible or enabled,
 * the warnings when an option is switched off, the range check on the seconds field, and that
 * chosen values stay on the page without reaching the globals. The MiscPage fixture sets the
 * globals and theApp.m_strConnection to known values and records each message-box text and style
 * instead of showing it. Whether a connection string is present decides, each time the page is
 * shown, whether the preview and employee-data boxes are enabled.
 */
#include "cameras/CPP_Misc.h"
#include "cameras/CPP_Video.h"

#include "PageRunner.h"
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

#include <gtest/gtest.h>

using namespace platform::framework;
using testsupport::RunSheet;

namespace {

// The warning texts are compared whole, so any change to the wording on the page must be repeated
// here.
const QString kWarnCheckComm = QString::fromUtf8(
    "UPOZORENJE\n\nUkoliko isključite ovu opciju, nećete dobiti obaveštenje ako neki od Tervix-ova od koga se "
    "očekuju registracije prestane sa radom.");
const QString kWarnStorePhoto = QString::fromUtf8(
    "UPOZORENJE\n\nUkoliko isključite ovu opciju, fotografije će i dalje pristizati sa kontrolnih tačaka, ali neće "
    "biti sačuvane.");
const QString kWarnGetUserData = QString::fromUtf8(
    "UPOZORENJE\n\nUkoliko isključite ovu opciju, podaci o zaposlenom (fotografija i ime) neće biti prikazani u "
    "trenutku pristizanja fotografije sa kontrolne tačke.");

// The page on the application's start-up globals, its message boxes recorded.
class MiscPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All three option globals off, the seconds at 0 and auto-preview on give a known start.
        // The connection is cleared, so the preview and employee boxes start disabled.
        g_bStorePhoto = 0;
        g_bGetUserData = 0;
        g_bCheckCommServer = 0;
        g_nCheckCommSeconds = 0;
        g_bAutoPreview = 1;
        theApp.m_strConnection.clear();
        // Every message box is answered with IDOK, and both its text and its style are recorded.
        SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            m_messages << text;
            m_types << type;
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxForTesting({});
        // Cleared again because tests set the connection on the global app object.
        theApp.m_strConnection.clear();
    }

    QCheckBox* Check(CPP_Misc& page, int id) { return page.DlgItem<QCheckBox>(id); }
    QLineEdit* Seconds(CPP_Misc& page) { return page.DlgItem<QLineEdit>(ids::IDC_CHECK_COMM_SECONDS); }
    // Returns the recorded texts and empties them. m_types is not emptied, so tests read its last
    // entry.
    QStringList TakeMessages() { return std::exchange(m_messages, {}); }

    QStringList m_messages;
    QList<unsigned> m_types;
};

TEST_F(MiscPage, StartsFromTheStartUpGlobalsWithOnlyThePreviewBoxVisible)
{
    CPP_Misc page;
    RunSheet({&page}, [&](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetTabControl()->tabText(0), QStringLiteral("Razno"));
        EXPECT_TRUE(Check(page, ids::IDC_AUTO_PREVIEW)->isChecked());
        EXPECT_TRUE(Check(page, ids::IDC_AUTO_PREVIEW)->isVisible());
        EXPECT_EQ(Check(page, ids::IDC_AUTO_PREVIEW)->text(),
                  QString::fromUtf8("Prikaži pregled nakon pokretanja aplikacije"));
        // The three option boxes and the seconds field exist on the page but stay hidden. Only the
        // preview box shows.
        for (int id : {ids::IDC_CHECK_COMM_SERVER, ids::IDC_STORE_PHOTO, ids::IDC_GET_USER_DATA}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(Check(page, id)->isChecked());
            EXPECT_FALSE(Check(page, id)->isVisible());
        }
        // The field reads 60 even though g_nCheckCommSeconds is 0. The last test shows the same
        // with the global at 5.
        EXPECT_EQ(Seconds(page)->text(), QStringLiteral("60"));
        EXPECT_FALSE(Seconds(page)->isVisible());
        EXPECT_FALSE(Seconds(page)->isEnabled());
    });
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(MiscPage, PreviewAndEmployeeBoxesFollowTheConnectionEachTimeThePageIsShown)
{
    CPP_Misc misc;
    CPP_Video video;
    // CPP_Video is first so that switching to tab 1 shows the misc page anew in each round.
    RunSheet({&video, &misc}, [&](CPropertySheet& sheet) {
        struct Step
        {
            const char* connection;
            bool enabled;
        };
        // Empty connection, then a non-empty one, then empty again. The two boxes are enabled only
        // with a connection, while the store-photo box stays enabled either way.
        for (const Step step : {Step{"", false}, Step{"Provider=SQLite;Data Source=x.db", true}, Step{"", false}}) {
            SCOPED_TRACE(step.connection);
            theApp.m_strConnection = QString::fromLatin1(step.connection);
            sheet.GetTabControl()->setCurrentIndex(1);
            EXPECT_EQ(sheet.GetActivePage(), &misc);
            EXPECT_EQ(Check(misc, ids::IDC_AUTO_PREVIEW)->isEnabled(), step.enabled);
            EXPECT_EQ(Check(misc, ids::IDC_GET_USER_DATA)->isEnabled(), step.enabled);
            EXPECT_TRUE(Check(misc, ids::IDC_STORE_PHOTO)->isEnabled());
            // The rule is applied when the page is shown, not while it stands.
            theApp.m_strConnection = step.enabled ? QString() : QStringLiteral("Provider=SQLite");
            EXPECT_EQ(Check(misc, ids::IDC_AUTO_PREVIEW)->isEnabled(), step.enabled);
            // Back to tab 0, so the next round's switch to tab 1 counts as showing the page again.
            sheet.GetTabControl()->setCurrentIndex(0);
        }
    });
}

TEST_F(MiscPage, SwitchingAnOptionOffWarnsAndSwitchingItOnDoesNot)
{
    theApp.m_strConnection = QStringLiteral("Provider=SQLite;Data Source=x.db");
    CPP_Misc page;
    RunSheet({&page}, [&](CPropertySheet&) {
        struct Case
        {
            int id;
            QString warning;
        };
        const Case cases[] = {
            {ids::IDC_STORE_PHOTO, kWarnStorePhoto},
            {ids::IDC_GET_USER_DATA, kWarnGetUserData},
            {ids::IDC_CHECK_COMM_SERVER, kWarnCheckComm},
        };
        // Each box starts unchecked. The first click checks it silently, and the second unchecks
        // it and shows exactly its own warning with MB_OK.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            Check(page, c.id)->click();
            EXPECT_TRUE(Check(page, c.id)->isChecked());
            EXPECT_TRUE(TakeMessages().isEmpty());
            Check(page, c.id)->click();
            EXPECT_EQ(TakeMessages(), QStringList{c.warning});
            EXPECT_EQ(m_types.takeLast(), MB_OK);
        }
        // The visible preview box, toggled with the space bar, never warns.
        QCheckBox* preview = Check(page, ids::IDC_AUTO_PREVIEW);
        preview->setFocus();
        for (int i = 0; i < 2; ++i) {
            // sendEvent delivers the key events straight to the box. Starting checked, two space
            // presses turn it off and back on, so it ends checked.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(preview, &press);
            QApplication::sendEvent(preview, &release);
        }
        EXPECT_TRUE(preview->isChecked());
        EXPECT_TRUE(m_messages.isEmpty());
    });
}

TEST_F(MiscPage, TheServerCheckEnablesTheSeconds)
{
    CPP_Misc page;
    RunSheet({&page}, [&](CPropertySheet&) {
        // With the server check on, the seconds field is enabled. Turning it off disables the
        // field again and shows only that option's warning.
        Check(page, ids::IDC_CHECK_COMM_SERVER)->click();
        EXPECT_TRUE(page.m_bCheckCommServer);
        EXPECT_TRUE(Seconds(page)->isEnabled());
        Check(page, ids::IDC_CHECK_COMM_SERVER)->click();
        EXPECT_FALSE(Seconds(page)->isEnabled());
        EXPECT_EQ(TakeMessages(), QStringList{kWarnCheckComm});
    });
}

TEST_F(MiscPage, TheSecondsAreRangeCheckedWheneverThePageIsRead)
{
    struct Case
    {
        const char* text;
        const char* message; // empty: accepted
    };
    // Values from 1 to 86400 are accepted. 0 and 86401 get the range message, while a non-number
    // and an empty field get the positive-integer message.
    const Case cases[] = {
        {"1", ""},
        {"86400", ""},
        {"0", "Unesite ceo broj između 1 i 86400."},
        {"86401", "Unesite ceo broj između 1 i 86400."},
        {"abc", "Unesite pozitivan ceo broj."},
        {"", "Unesite pozitivan ceo broj."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty message marks an accepted case.
        const bool accepted = *c.message == '\0';
        CPP_Misc page;
        bool stayedOpen = false;
        const int result = RunSheet({&page}, [&](CPropertySheet& sheet) {
            Seconds(page)->setText(QString::fromLatin1(c.text));
            // A handler reads the page: the check speaks before the handler's own warning.
            Check(page, ids::IDC_STORE_PHOTO)->click();
            Check(page, ids::IDC_STORE_PHOTO)->click();
            // For a refused value, each of the two clicks reads the page and shows the check's
            // message once, then the uncheck adds the store-photo warning: three texts in that
            // order.
            const QStringList expected =
                accepted ? QStringList{kWarnStorePhoto}
                         : QStringList{QString::fromUtf8(c.message), QString::fromUtf8(c.message), kWarnStorePhoto};
            EXPECT_EQ(TakeMessages(), expected);
            // OK reads it too: a refused value keeps the sheet open.
            qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
            stayedOpen = sheet.isVisible();
            // When OK is refused, the check's message shows once more, this time with
            // MB_ICONEXCLAMATION.
            if (stayedOpen) {
                EXPECT_EQ(TakeMessages(), QStringList{QString::fromUtf8(c.message)});
                EXPECT_EQ(m_types.last(), MB_ICONEXCLAMATION);
            }
        });
        EXPECT_EQ(stayedOpen, !accepted);
        EXPECT_EQ(result, accepted ? IDOK : IDCANCEL);
        if (accepted) {
            // An accepted text is stored as its unsigned number, so "86400" gives 86400.
            EXPECT_EQ(page.m_nCheckCommSeconds, QString::fromLatin1(c.text).toUInt());
        }
    }
}

TEST_F(MiscPage, WhatIsChosenStaysOnThePage)
{
    theApp.m_strConnection = QStringLiteral("Provider=SQLite;Data Source=x.db");
    CPP_Misc page;
    const int result = RunSheet({&page}, [&](CPropertySheet& sheet) {
        // Auto-preview goes off, store-photo and the server check go on, and the seconds become
        // 120 before OK.
        Check(page, ids::IDC_AUTO_PREVIEW)->click();
        Check(page, ids::IDC_STORE_PHOTO)->click();
        Check(page, ids::IDC_CHECK_COMM_SERVER)->click();
        Seconds(page)->setText(QStringLiteral("120"));
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(page.m_bAutoPreview);
    EXPECT_TRUE(page.m_bStorePhoto);
    EXPECT_EQ(page.m_nCheckCommSeconds, 120u);
    // The globals that the options command writes keep their start-up values.
    EXPECT_EQ(g_bAutoPreview, 1);
    EXPECT_EQ(g_bStorePhoto, 0);
    EXPECT_EQ(g_bCheckCommServer, 0);
    EXPECT_EQ(g_nCheckCommSeconds, 0);
    // A new page starts over from the globals.
    CPP_Misc again;
    EXPECT_TRUE(again.m_bAutoPreview);
    EXPECT_FALSE(again.m_bStorePhoto);
    // The new page reads the unchanged globals again, and its seconds start at 60.
    EXPECT_EQ(again.m_nCheckCommSeconds, 60u);
}

TEST_F(MiscPage, BothPagesAreMadeFromTheirRuntimeClassesAndStandInASheet)
{
    // The globals are set opposite to the fixture's values so the page's construction values can
    // be told apart from the defaults.
    g_bStorePhoto = 1;
    g_bGetUserData = 1;
    g_bAutoPreview = 0;
    g_bCheckCommServer = 1;
    g_nCheckCommSeconds = 5;
    const CRuntimeClass* miscClass = CRuntimeClass::FromName("CPP_Misc");
    const CRuntimeClass* videoClass = CRuntimeClass::FromName("CPP_Video");
    ASSERT_TRUE(miscClass && videoClass);
    // CreateObject's results are held by unique_ptr and have no parent, so they are deleted at the
    // end of the test.
    std::unique_ptr<QObject> madeMisc(miscClass->CreateObject());
    std::unique_ptr<QObject> madeVideo(videoClass->CreateObject());
    // qobject_cast confirms the objects made really have the page types.
    auto* misc = qobject_cast<CPP_Misc*>(madeMisc.get());
    auto* video = qobject_cast<CPP_Video*>(madeVideo.get());
    ASSERT_TRUE(misc && video);
    EXPECT_EQ(misc->GetRuntimeClass(), miscClass);
    EXPECT_EQ(video->GetRuntimeClass(), videoClass);
    EXPECT_EQ(misc->parent(), nullptr);
    // The construction values: the three globals, the server check off at 60 s, no folders.
    EXPECT_TRUE(misc->m_bStorePhoto);
    EXPECT_TRUE(misc->m_bGetUserData);
    EXPECT_FALSE(misc->m_bAutoPreview);
    EXPECT_FALSE(misc->m_bCheckCommServer);
    EXPECT_EQ(misc->m_nCheckCommSeconds, 60u);
    EXPECT_TRUE(video->m_strGeoVisionFolder.isEmpty() && video->m_strAxisFolder.isEmpty()
                && video->m_strACTiFolder.isEmpty());

    // The pages already made go into a sheet in this order, so the misc page is tab 0 and the
    // video page is tab 1.
    RunSheet({misc, video}, [&](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetTabControl()->tabText(0), QStringLiteral("Razno"));
        EXPECT_EQ(sheet.GetTabControl()->tabText(1), QStringLiteral("Video folderi"));
        EXPECT_FALSE(Check(*misc, ids::IDC_AUTO_PREVIEW)->isChecked());
        EXPECT_EQ(Seconds(*misc)->text(), QStringLiteral("60"));
        sheet.GetTabControl()->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActivePage(), video);
        EXPECT_TRUE(video->DlgItem<QLineEdit>(ids::IDC_GEOVISION_FOLDER)->text().isEmpty());
    });
}

} // namespace
