/*
 * Drives the live-view dialog CD_Live, and the empty CD_Live2, through RunModal, which runs a
 * dialog modally while a callback works its controls. The checks cover the defaults, how the
 * record box couples to the codec button, the order of the OK checks, round trips through the
 * codec chooser, the cameras button and what Cancel leaves in the members. The LiveDialog fixture
 * sends every message box to a recorder, so validation errors arrive as text in m_messages instead
 * of blocking. The codec chooser is a nested modal dialog, so WhenChooserOpens queues its handling
 * with a zero-delay timer before the click that opens it, and that handler then runs inside the
 * chooser's own event loop.
 */
#include "ModalRunner.h"

#include "ResourceIds.h"
#include "app/OptionsSheet.h"
#include "app/QuorvanelApp.h"
#include "cameras/CD_CompressorChoose.h"
#include "cameras/CD_Live.h"
#include "cameras/CD_Live2.h"
#include "platform/framework/CIPAddressCtrl.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::RunModal;
using namespace platform::framework;

namespace {

// Each of these helpers dereferences the returned pointer directly, so the id must name a control
// of the requested widget type.
QString ComboText(const CD_Live& dlg, int id)
{
    return dlg.DlgItem<QComboBox>(id)->currentText();
}

bool Checked(const CD_Live& dlg, int id)
{
    return dlg.DlgItem<QAbstractButton>(id)->isChecked();
}

void Click(const CD_Live& dlg, int id)
{
    dlg.DlgItem<QAbstractButton>(id)->click();
}

// Operates the codec choice once it is up: picks the compressor with this code, sets the slider when
// it is enabled, and accepts (or cancels).
void WhenChooserOpens(const QString& fourCC, int sliderValue, bool accept, QString* shownQuality = nullptr)
{
    // A zero delay only queues the lambda. The caller arms it before clicking the button that
    // opens the chooser. That click blocks in the chooser's modal loop, which is where the lambda
    // then runs.
    QTimer::singleShot(0, [=] {
        // activeModalWidget is the chooser only while it is open. An ASSERT failure here returns
        // from the lambda only, although the failure is still recorded against the test.
        auto* chooser = qobject_cast<CD_CompressorChoose*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Codec"));
        const auto& list = platform::video::AvailableCompressors();
        // Compares each listed compressor's four-character code with the wanted one. With no match
        // the chooser keeps its current selection, and with several matches the last one wins.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (platform::video::FourCCToString(list[i].fccHandler) == fourCC)
                chooser->Compressors()->setCurrentIndex(static_cast<int>(i));
        }
        // The slider is written only when enabled. For a compressor whose slider is disabled,
        // shownQuality becomes empty, so a caller can tell a disabled slider from a value.
        if (chooser->Quality()->isEnabled())
            chooser->Quality()->setValue(sliderValue);
        if (shownQuality)
            *shownQuality = chooser->Quality()->isEnabled() ? QString::number(chooser->Quality()->value()) : QString();
        // Accepting lets the dialog take the choice. Rejecting is used in the codec test to show
        // that a cancelled round leaves the fields as they were.
        if (accept)
            chooser->accept();
        else
            chooser->reject();
    });
}

class LiveDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message box is recorded, must carry the error-icon-with-OK style, and is answered
        // with IDOK so a failed check never waits for input. TearDown puts the default back by
        // passing an empty function.
        SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            m_messages << text;
            EXPECT_EQ(type, MB_ICONERROR | MB_OK);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxForTesting({}); }

    // Texts are kept in display order. Tests that loop over several cases clear the list between
    // them.
    QStringList m_messages;
};

TEST_F(LiveDialog, NewDialogShowsItsDefaults)
{
    CD_Live dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Živi prikaz"));
        EXPECT_TRUE(dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_NAME)->text().isEmpty());
        EXPECT_TRUE(dlg.GetDlgItem(ids::IDC_LIVE_NAME)->isEnabled());
        EXPECT_EQ(ComboText(dlg, ids::IDC_LIVE_RESOLUTION), QStringLiteral("320x240"));
        EXPECT_EQ(ComboText(dlg, ids::IDC_LIVE_QUALITY), QStringLiteral("Dobar"));
        EXPECT_EQ(ComboText(dlg, ids::IDC_LIVE_FPS), QStringLiteral("8"));
        EXPECT_EQ(ComboText(dlg, ids::IDC_LIVE_CAMERA_ID), QStringLiteral("01"));
        // The camera id combo holds 16 two-digit entries: item 0 is "01" and item 15 is "16".
        EXPECT_EQ(dlg.DlgItem<QComboBox>(ids::IDC_LIVE_CAMERA_ID)->count(), 16);
        EXPECT_EQ(dlg.DlgItem<QComboBox>(ids::IDC_LIVE_CAMERA_ID)->itemText(15), QStringLiteral("16"));
        for (int id : {ids::IDC_LIVE_BLACKWHITE, ids::IDC_LIVE_TEXT, ids::IDC_LIVE_TIME, ids::IDC_LIVE_DATE,
                       ids::IDC_LIVE_RECORD})
            EXPECT_FALSE(Checked(dlg, id)) << id;
        // With recording off, the choose-codec button starts disabled, and the codec field is
        // empty, read-only and has "---" for quality.
        EXPECT_FALSE(dlg.GetDlgItem(ids::IDC_LIVE_CHOOSE_CODEC)->isEnabled());
        EXPECT_TRUE(dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_CODEC)->text().isEmpty());
        EXPECT_TRUE(dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_CODEC)->isReadOnly());
        EXPECT_EQ(dlg.DlgItem<QLabel>(ids::IDC_LIVE_CODEC_QUALITY)->text(), QStringLiteral("---"));
        // The expected return of 4 and the packed address together check that all four fields of
        // the IP control hold DefaultCameraAddress.
        quint32 address = 0;
        ASSERT_NE(dlg.m_ipCamera, nullptr);
        EXPECT_EQ(dlg.m_ipCamera->GetAddress(address), 4);
        EXPECT_EQ(address, CD_Live::DefaultCameraAddress);
    });
}

TEST_F(LiveDialog, RecordingEnablesTheCodecButton)
{
    CD_Live dlg;
    std::vector<bool> enabled;
    RunModal(dlg, [&] {
        // Three clicks turn the record box on, off and on again, and the choose-codec button
        // follows it each time, giving {true, false, true}.
        for (int i = 0; i < 3; ++i) {
            Click(dlg, ids::IDC_LIVE_RECORD);
            enabled.push_back(dlg.GetDlgItem(ids::IDC_LIVE_CHOOSE_CODEC)->isEnabled());
        }
    });
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
    // After three clicks the box is checked. m_bRecord being true shows that the click handler
    // copies the controls into the members, not only the button state.
    EXPECT_TRUE(dlg.m_bRecord) << "the click reads the controls back";
}

TEST_F(LiveDialog, OkChecksTheNameThenTheCodec)
{
    // Each case sets whether the view already exists, types a name, optionally turns on recording,
    // then presses OK. An empty expectedMessage means OK closes with IDOK. Otherwise exactly that
    // one message must appear, the dialog must stay open, and RunModal's result is then IDCANCEL.
    const struct
    {
        const char* name;
        bool existing;
        QString typedName;
        bool record;
        QString expectedMessage; // empty: the dialog closes with IDOK
        int focused;             // 0: not checked
    } cases[] = {
        {"empty name", false, {}, false, QStringLiteral("Morate uneti naziv."), ids::IDC_LIVE_NAME},
        // The disabled name edit cannot take the focus.
        {"empty name of an existing view", true, {}, true, QStringLiteral("Morate uneti naziv."), 0},
        {"recording without a codec", false, QStringLiteral("Ulaz"), true, QStringLiteral("Nije izabran codec."),
         ids::IDC_LIVE_CODEC},
        {"no recording, no codec", false, QStringLiteral("Ulaz"), false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // A fresh dialog and an emptied message list per case keep the cases apart. m_bExisting is
        // set before RunModal because the name edit is already disabled when the callback starts.
        CD_Live dlg;
        dlg.m_bExisting = c.existing;
        // These are captured inside the callback because once RunModal returns, the dialog is
        // closed and its visibility and focus tell nothing.
        bool stayedOpen = false;
        QWidget* focus = nullptr;
        bool nameEnabled = true;
        const int result = RunModal(dlg, [&] {
            nameEnabled = dlg.GetDlgItem(ids::IDC_LIVE_NAME)->isEnabled();
            dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_NAME)->setText(c.typedName);
            if (c.record)
                Click(dlg, ids::IDC_LIVE_RECORD);
            Click(dlg, IDOK);
            stayedOpen = dlg.isVisible();
            focus = dlg.focusWidget();
        });
        EXPECT_EQ(nameEnabled, !c.existing);
        // The name check runs first. In the existing-view case recording is on with no codec, yet
        // only the name message appears, so a failed name check stops before the codec is checked.
        if (c.expectedMessage.isEmpty()) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(m_messages.isEmpty());
            EXPECT_EQ(dlg.m_strName, c.typedName);
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(m_messages, QStringList{c.expectedMessage});
            // A focused value of 0 skips the focus comparison.
            if (c.focused) {
                EXPECT_EQ(focus, dlg.GetDlgItem(c.focused));
            }
            EXPECT_EQ(result, IDCANCEL);
        }
    }
}

// The operator picks a compressor and its quality in the codec choice.
TEST_F(LiveDialog, CodecChoiceFillsCodeDescriptionAndQuality)
{
    CD_Live dlg;
    // A snapshot of the codec field, its quality label and the two codec members, taken after each
    // chooser round.
    struct Shown
    {
        QString codec, quality;
        QString fourCC;
        int codecQuality;
    };
    std::vector<Shown> shown;
    QString sliderShown;
    auto record = [&] {
        shown.push_back({dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_CODEC)->text(),
                         dlg.DlgItem<QLabel>(ids::IDC_LIVE_CODEC_QUALITY)->text(), dlg.m_strFourCC,
                         dlg.m_nCodecQuality});
    };
    const int result = RunModal(dlg, [&] {
        dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_NAME)->setText(QStringLiteral("Kapija"));
        // Recording must be on first. Otherwise the choose-codec button is disabled, and clicking
        // a disabled button does nothing, so the chooser would never open.
        Click(dlg, ids::IDC_LIVE_RECORD);
        // Each WhenChooserOpens is armed just before its click. The first round picks MJPG at
        // slider 75 and records what the slider shows.
        WhenChooserOpens(QStringLiteral("MJPG"), 75, true, &sliderShown);
        Click(dlg, ids::IDC_LIVE_CHOOSE_CODEC);
        record();
        WhenChooserOpens(QStringLiteral("DIB "), 0, true);
        Click(dlg, ids::IDC_LIVE_CHOOSE_CODEC);
        record();
        WhenChooserOpens(QStringLiteral("MJPG"), 20, false);
        Click(dlg, ids::IDC_LIVE_CHOOSE_CODEC);
        record();
        // The IP control's four fields are typed one by one as 10, 0, 0 and 7.
        auto* ip = dlg.m_ipCamera;
        const QStringList fields{"10", "0", "0", "7"};
        for (int i = 0; i < 4; ++i)
            ip->Field(i)->setText(fields[i]);
        // OK passes here because a name is typed and a codec is chosen while recording is on.
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(sliderShown, QStringLiteral("75"));
    platform::video::CompressorInfo mjpg, dib;
    ASSERT_TRUE(platform::video::ICGetInfo(platform::video::fccMJPG, mjpg));
    ASSERT_TRUE(platform::video::ICGetInfo(platform::video::fccDIB, dib));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].codec, mjpg.description);
    EXPECT_EQ(shown[0].quality, QStringLiteral("75"));
    EXPECT_EQ(shown[0].fourCC, QStringLiteral("MJPG"));
    // The slider value is stored multiplied by 100: slider 75 gives m_nCodecQuality 7500.
    EXPECT_EQ(shown[0].codecQuality, 7500);
    // Uncompressed frames take no quality: the compressor's default, shown as "---".
    EXPECT_EQ(shown[1].codec, dib.description);
    EXPECT_EQ(shown[1].quality, QStringLiteral("---"));
    EXPECT_EQ(shown[1].fourCC, QStringLiteral("DIB "));
    EXPECT_EQ(shown[1].codecQuality, -1);
    // A cancelled choice changes nothing.
    EXPECT_EQ(shown[2].codec, dib.description);
    EXPECT_EQ(shown[2].fourCC, QStringLiteral("DIB "));
    EXPECT_EQ(dlg.m_dwIP, 0x0A000007u);
    // m_strCodec still holds the DIB description after OK, so the cancelled MJPG round did not
    // replace the second choice.
    EXPECT_EQ(dlg.m_strCodec, dib.description);
}

// An options sheet that appends each SetActivePage request to the caller's vector and returns
// IDCANCEL from DoModal, so the page the cameras button asks for can be checked without showing a
// sheet.
class RecordingSheet final : public IOptionsSheet
{
public:
    explicit RecordingSheet(std::vector<int>* pages) : m_pages(pages) {}
    void SetActivePage(int page) override { m_pages->push_back(page); }
    int DoModal() override { return IDCANCEL; }
    QString GetConnectionString() const override { return {}; }
    QString GetPhotoFolder() const override { return {}; }

private:
    // Not owned. The vector must outlive the sheet.
    std::vector<int>* m_pages;
};

TEST_F(LiveDialog, CamerasButtonOpensTheOptionsOnPageThree)
{
    std::vector<int> pages;
    ShellFeatures features;
    // The factory ignores its three arguments and returns a RecordingSheet bound to pages.
    features.optionsSheet = [&](int, QWidget*, int) { return std::make_unique<RecordingSheet>(&pages); };
    // SetFeatures returns the features it replaces. They are put back after the run so later tests
    // get the earlier sheet factory.
    const ShellFeatures before = C_QuorvanelApp::SetFeatures(std::move(features));
    CD_Live dlg;
    bool stayedOpen = false;
    RunModal(dlg, [&] {
        Click(dlg, ids::IDC_LIVE_CAMERAS);
        stayedOpen = dlg.isVisible();
    });
    C_QuorvanelApp::SetFeatures(before);
    // Exactly one page request, for page 3. The dialog is still open afterwards even though the
    // sheet returned IDCANCEL.
    EXPECT_EQ(pages, std::vector<int>{3});
    EXPECT_TRUE(stayedOpen);
}

TEST_F(LiveDialog, CancelKeepsTheLastReadValues)
{
    CD_Live dlg;
    // The stale name shows that the read during the record click overwrites the member.
    dlg.m_strName = QStringLiteral("Staro");
    RunModal(dlg, [&] {
        dlg.DlgItem<QLineEdit>(ids::IDC_LIVE_NAME)->setText(QStringLiteral("Novo"));
        dlg.DlgItem<QComboBox>(ids::IDC_LIVE_FPS)->setCurrentIndex(2);
        Click(dlg, ids::IDC_LIVE_RECORD); // reads the controls
        // This change comes after the last read, and the Cancel path does not read the controls,
        // so m_nResolution keeps its starting 0.
        dlg.DlgItem<QComboBox>(ids::IDC_LIVE_RESOLUTION)->setCurrentIndex(1);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.m_strName, QStringLiteral("Novo"));
    // m_nFPS stores the combo index, so index 2 gives 2.
    EXPECT_EQ(dlg.m_nFPS, 2);
    EXPECT_EQ(dlg.m_nResolution, 0) << "changed after the last read";
}

TEST(LiveDialog2, EmptyDialogWithOkAndCancel)
{
    // A plain TEST, not the fixture, so no message-box recorder is installed. Clicking OK alone is
    // expected to end RunModal with IDOK.
    CD_Live2 dlg;
    QString caption, ok, cancel;
    const int result = RunModal(dlg, [&] {
        caption = dlg.windowTitle();
        ok = dlg.DlgItem<QAbstractButton>(IDOK)->text();
        cancel = dlg.DlgItem<QAbstractButton>(IDCANCEL)->text();
        dlg.DlgItem<QAbstractButton>(IDOK)->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, QStringLiteral("Dialog"));
    EXPECT_EQ(ok, QStringLiteral("OK"));
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
}

} // namespace
