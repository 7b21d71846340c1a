/*
 * Checks the preview window apart from its query. This covers document titles, the 580 by 436 size
 * given at first show, and placement and reach inside a small MDI area. It also covers the list's
 * columns, the time editors' format, and the default range along with the profile values that each
 * change saves and the next preview reads. The remaining tests cover anchored layout while
 * growing, scrolling below the template size, repeated selection of one row, and a grab of a
 * filled preview. Saved reads the stored values back from theApp's profile.
 */
#include "PreviewFixture.h"

#include "MdiReach.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "browser/C_PreviewFrame.h"
#include "browser/controls/CStaticPic.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/CMDIChildWnd.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScopeGuard>

namespace browsertest {
namespace {

using browser::C_PreviewForm;
using platform::oleauto::COleDateTime;

// Returns the binary profile value under settings::kSection, or an empty array when none is
// stored, so empty means never written.
QByteArray Saved(const char* name)
{
    return theApp.GetProfileBinary(QLatin1String(settings::kSection), QLatin1String(name)).value_or(QByteArray());
}

// Each preview gets its own numbered title and, on its first show only, the fixed size. Save
// commands stay disabled and the document unmodified.
TEST_F(PreviewTest, TwoPreviewsAreTitledAndSizedAtFirstShow)
{
    C_PreviewForm* first = OpenPreview();
    C_PreviewForm* second = OpenPreview();
    ASSERT_TRUE(first && second);
    auto* frame1 = qobject_cast<browser::C_PreviewFrame*>(first->GetParentFrame());
    auto* frame2 = qobject_cast<browser::C_PreviewFrame*>(second->GetParentFrame());
    ASSERT_TRUE(frame1 && frame2);
    EXPECT_EQ(first->GetDocument()->GetTitle(), "Pregled1");
    EXPECT_EQ(second->GetDocument()->GetTitle(), "Pregled2");
    for (auto* frame : {frame1, frame2}) {
        // The flag is cleared by the first show, so the sizing runs once.
        EXPECT_FALSE(frame->m_bFirstShow);
        EXPECT_EQ(frame->size(), QSize(580, 436));
    }
    // Later shows keep the operator's size.
    frame1->resize(700, 500);
    // Hiding and showing again sends another show, which must not reset the size.
    frame1->hide();
    frame1->show();
    EXPECT_EQ(frame1->size(), QSize(700, 500));

    platform::framework::CCmdUI save(ids::ID_FILE_SAVE);
    platform::framework::CCmdUI saveAs(ids::ID_FILE_SAVE_AS);
    // True means the document handled the update, and it disables both save commands.
    EXPECT_TRUE(first->GetDocument()->OnUpdateCmdMsg(&save));
    EXPECT_TRUE(first->GetDocument()->OnUpdateCmdMsg(&saveAs));
    EXPECT_FALSE(save.IsEnabled());
    EXPECT_FALSE(saveAs.IsEnabled());
    EXPECT_FALSE(first->GetDocument()->IsModified());
}

TEST_F(PreviewTest, OnASmallScreenTheFirstPreviewOpensInsideTheAreaAndAllOfItIsInReach)
{
    const QSize before = s_frame->size();
    const auto restore = qScopeGuard([&] { s_frame->resize(before); });
    // The main window as it first opens, two thirds of the screen: 1024 x 768, and 1366 x 768 at scale 1.5.
    for (const QSize mainWindow : {QSize(682, 512), QSize(607, 341)}) {
        SCOPED_TRACE(testing::Message() << mainWindow.width() << " x " << mainWindow.height());
        s_frame->resize(mainWindow);
        // Lets the MDI area take the new main-window size before a preview opens.
        QApplication::processEvents();
        // Two previews per size, so one opened while another is showing is checked too.
        for (int i = 0; i < 2; ++i) {
            C_PreviewForm* form = OpenPreview();
            ASSERT_TRUE(form);
            QMdiSubWindow* frame = form->GetParentFrame();
            // The frame keeps its full size even though 341 pixels of main-window height are less
            // than 436, so placement and reach are checked rather than fit.
            EXPECT_EQ(frame->size(), QSize(580, 436));
            testsupport::ExpectOpenedInside(s_frame->MDIClient(), frame);
            testsupport::ExpectReachable(s_frame->MDIClient(), frame);
        }
        // Closes both previews and delivers the deferred deletes, so the next size starts with no
        // frames in the area.
        m_template->CloseAllDocuments(true);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Five columns with fixed headers and widths; both time editors show hours and minutes only.
TEST_F(PreviewTest, ListColumnsAndTimeFormats)
{
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    const std::pair<const char*, int> columns[] = {
        {"Datum i vreme", 100}, {"Ime", 120}, {"MediaID", 70}, {"Događaj", 60}, {"Terminal", 60}};
    ASSERT_EQ(form->m_list->GetColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form->m_list->model()->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(columns[i].first));
        EXPECT_EQ(form->m_list->GetColumnWidth(i), columns[i].second);
    }
    EXPECT_EQ(form->m_ctrlTimeFrom->displayFormat(), "HH:mm");
    EXPECT_EQ(form->m_ctrlTimeTo->displayFormat(), "HH:mm");
}

// With nothing stored, the range is today from 00:00 to 23:59.
TEST_F(PreviewTest, WithoutSavedRangeTodayFromMidnightTo2359AndNothingWritten)
{
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->m_dtDateFrom.date(), QDate::currentDate());
    EXPECT_EQ(form->m_dtDateTo.date(), QDate::currentDate());
    EXPECT_EQ(form->m_ctrlTimeFrom->time().toString("HH:mm"), "00:00");
    EXPECT_EQ(form->m_ctrlTimeTo->time().toString("HH:mm"), "23:59");
    // Opening writes nothing: only the operator's changes are saved.
    for (const char* name : {settings::kDateFrom, settings::kDateTo, settings::kTimeFrom, settings::kTimeTo})
        EXPECT_TRUE(Saved(name).isEmpty()) << name;
}

TEST_F(PreviewTest, EachChangeSavesOnlyItsOwnValueForTheNextPreview)
{
    C_PreviewForm* first = OpenPreview();
    ASSERT_TRUE(first);
    auto* dateFrom = qobject_cast<QDateTimeEdit*>(first->GetDlgItem(ids::IDC_DATE_FROM));
    ASSERT_TRUE(dateFrom);
    // Changing the control fires its handler, which stores only this value.
    dateFrom->setDate(QDate(2023, 11, 5));
    EXPECT_EQ(Saved(settings::kDateFrom), first->m_dtDateFrom.toBytes());
    // The stored value is the 12 bytes of COleDateTime::toBytes.
    EXPECT_EQ(Saved(settings::kDateFrom).size(), 12);
    EXPECT_TRUE(Saved(settings::kTimeFrom).isEmpty());
    EXPECT_TRUE(Saved(settings::kDateTo).isEmpty());

    first->m_ctrlTimeTo->setTime(QTime(18, 30));
    const auto timeTo = COleDateTime::fromBytes(Saved(settings::kTimeTo));
    ASSERT_TRUE(timeTo);
    EXPECT_EQ(timeTo->GetHour(), 18);
    EXPECT_EQ(timeTo->GetMinute(), 30);

    // A short value is never used; of a long one the first 12 bytes count.
    const QString section = QLatin1String(settings::kSection);
    // Five bytes are too few, so the next preview keeps 00:00 for time-from.
    theApp.WriteProfileBinary(section, settings::kTimeFrom, QByteArray(5, '\x7f'));
    // A valid value followed by four extra bytes, which are ignored.
    theApp.WriteProfileBinary(section, settings::kDateTo,
                              COleDateTime(2023, 12, 1, 0, 0, 0).toBytes() + QByteArray("tail"));

    C_PreviewForm* second = OpenPreview();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_dtDateFrom.date(), QDate(2023, 11, 5));
    EXPECT_EQ(second->m_dtDateTo.date(), QDate(2023, 12, 1));
    EXPECT_EQ(second->m_ctrlTimeFrom->time().toString("HH:mm"), "00:00");
    EXPECT_EQ(second->m_ctrlTimeTo->time().toString("HH:mm"), "18:30");
    // The open preview keeps its own pickers.
    EXPECT_EQ(first->m_dtDateTo.date(), QDate::currentDate());
}

// Growing the frame by 200 by 100 must move or stretch each anchored control by set amounts.
TEST_F(PreviewTest, AnchorsFollowTheGrowingForm)
{
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    const int watched[] = {ids::IDC_LIST,     ids::IDC_SNAPSHOT, ids::IDC_EMPLOYEE_PHOTO, ids::IDC_LBL_NAME,
                           ids::IDC_CAP_NAME, ids::IDC_LBL_DOOR, ids::IDC_CAMERA_ICON,    ids::IDC_REFRESH};
    // Start from a frame larger than the form's template, where the form fills the frame.
    platform::framework::CMDIChildWnd* frame = form->GetParentFrame();
    // A frame larger than the template, so the form fills it and grows with it instead of
    // scrolling.
    frame->resize(form->minimumSize() + QSize(100, 100));
    QApplication::processEvents();
    const QSize formBefore = form->size();
    QHash<int, QRect> before;
    for (int id : watched)
        before.insert(id, form->GetDlgItem(id)->geometry());
    frame->resize(frame->size() + QSize(200, 100));
    QApplication::processEvents();
    // The form takes up the whole growth of the frame.
    ASSERT_EQ(form->size(), formBefore + QSize(200, 100));

    struct Expect
    {
        int id;
        QMargins change; // left, top, right, bottom moves
    };
    // For example, IDC_LBL_NAME moves down 100 and its right edge goes 200 further.
    // IDC_CAMERA_ICON shifts 200 right without resizing, and IDC_REFRESH stays put.
    const Expect expected[] = {
        {ids::IDC_LIST, {0, 0, 0, 100}},
        {ids::IDC_SNAPSHOT, {0, 0, 200, 100}},
        {ids::IDC_EMPLOYEE_PHOTO, {0, 100, 0, 100}},
        {ids::IDC_LBL_NAME, {0, 100, 200, 100}},
        {ids::IDC_CAP_NAME, {0, 100, 0, 100}},
        {ids::IDC_LBL_DOOR, {0, 100, 200, 100}},
        {ids::IDC_CAMERA_ICON, {200, 0, 200, 0}},
        {ids::IDC_REFRESH, {0, 0, 0, 0}},
    };
    // Each edge is compared on its own, so a move is told apart from a stretch.
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        const QRect was = before.value(e.id);
        const QRect now = form->GetDlgItem(e.id)->geometry();
        EXPECT_EQ(now.left() - was.left(), e.change.left());
        EXPECT_EQ(now.top() - was.top(), e.change.top());
        EXPECT_EQ(now.right() - was.right(), e.change.right());
        EXPECT_EQ(now.bottom() - was.bottom(), e.change.bottom());
    }
}

// Three change notices for the same row must each leave both pictures with a decoded image, not
// only the first.
TEST_F(PreviewTest, SelectingTheSameRowAgainShowsBothPhotosEachTime)
{
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    for (int i = 0; i < 3; ++i) {
        // A notice that Ana's row has become selected.
        const platform::framework::NMLISTVIEW nm{Ana, platform::framework::LVIS_SELECTED, 0};
        long result = 1;
        form->OnItemChangedList(&nm, &result);
        // The handler writes 0 into the result when it handles the change.
        EXPECT_EQ(result, 0);
        ASSERT_TRUE(form->m_picSnapshot->m_img.IsValid());
        ASSERT_TRUE(form->m_picEmployee->m_img.IsValid());
    }
}

// Shrunk to 300 by 200, the form keeps its template width and the snapshot keeps its template
// size, so the frame scrolls.
TEST_F(PreviewTest, FormScrollsInsteadOfShrinkingBelowItsTemplate)
{
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    // Pixel size of a 168 by 52 dialog-unit rectangle, which the snapshot control must keep.
    const QSize snapshot = form->GetDialogUnits().toPixels(QRect(304, 5, 168, 52)).size();
    form->GetParentFrame()->resize(300, 200);
    QApplication::processEvents();
    EXPECT_GE(form->width(), form->GetTemplatePixelSize().width());
    EXPECT_EQ(form->GetDlgItem(ids::IDC_SNAPSHOT)->geometry().size(), snapshot);
}

TEST_F(PreviewTest, GrabOfAPreviewWithRowsAndPhotos)
{
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    Select(form, Ana);
    QApplication::processEvents();
    const QImage shot = form->GetParentFrame()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // When QUORVANEL_GRAB_PNG names a file, the frame's image is saved there and the form's beside
    // it with ".form.png" appended. Otherwise nothing is written.
    const QString out = qEnvironmentVariable("QUORVANEL_GRAB_PNG");
    if (!out.isEmpty()) {
        shot.save(out);
        form->grab().save(out + QStringLiteral(".form.png"));
    }
    // The labels show their texts whole (the time, in a wide bold system font, may lose a few pixels
    // while the window has its smallest size).
    for (int id : {ids::IDC_LBL_NAME, ids::IDC_LBL_TERMINAL}) {
        auto* label = form->GetDlgItem(id);
        const QString text = form->GetDlgItemText(id);
        // The label's width must cover the advance of its whole text in its own font.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << qPrintable(text);
    }
}

} // namespace
} // namespace browsertest
