// The texts of a preview form, photographed: the value labels with the names of the database, the
// captions, in both languages, at the desktop's own fonts.
#include "ResourceIds.h"
#include "TextInk.h"
#include "app/QuorvanelApp.h"
#include "browser/CStaticLabel.h"
#include "browser/C_PreviewForm.h"
#include "browser/PreviewTemplate.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/resources/ResourceModule.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using browser::C_PreviewForm;
using platform::resources::ResourceModule;

struct Registration
{
    const char* name;
    const char* card;
    const char* time;
    const char* event;
    const char* terminal;
    const char* door;
};

// Names and texts as the demo database holds them: capitals with carons, đ, descenders.
const Registration kRegistrations[] = {
    {"Đorđe Šćepanović", "00004711", "2024-03-07 08:05", "1 Ulaz", "01 Glavni ulaz", "Glavna vrata"},
    {"Čedomir Živković", "00001111", "2024-03-07 23:59", "2 Izlaz", "Ručno Ručni unos", "Šalter"},
    {"Željka Đorđević", "12345678", "2024-03-08 00:00", "15 Alarm", "02 Garaža", "Ćoškasta vrata"},
};

class LabelText : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        theApp.m_fontMenuBold = QApplication::font("QMenu");
        theApp.m_fontMenuBold.setWeight(QFont::Bold);
        s_english = ResourceModule::loadLibrary(QStringLiteral(QUORVANEL_ENGLISH_SO)).release();
    }
    static void TearDownTestSuite()
    {
        ResourceModule::setCurrent(nullptr);
        delete s_english;
        s_english = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(s_english, nullptr);
        m_frame = std::make_unique<platform::framework::CMDIFrameWnd>();
        m_frame->resize(1200, 800);
        theApp.m_pMainWnd = m_frame.get();
        m_frame->show();
    }
    void TearDown() override
    {
        m_template.reset();
        theApp.m_pMainWnd = nullptr;
        m_frame.reset();
        ResourceModule::setCurrent(nullptr);
    }

    // A preview of the current language, as the program opens one.
    C_PreviewForm* OpenPreview()
    {
        m_template.reset(browser::CreatePreviewTemplate());
        m_template->SetMDIFrame(m_frame.get());
        platform::framework::CDocument* doc = m_template->OpenDocumentFile();
        if (!doc || doc->GetViews().isEmpty())
            return nullptr;
        QApplication::processEvents();
        return qobject_cast<C_PreviewForm*>(doc->GetViews().first());
    }

    // The label photographed; saved as <prefix>-<id>.png into QUORVANEL_GRAB_DIR when it is set.
    static QImage Photo(QWidget* label, const QString& prefix)
    {
        const QImage shot = testsupport::Grabbed(label);
        const QString folder = qEnvironmentVariable("QUORVANEL_GRAB_DIR");
        if (!folder.isEmpty()) {
            const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
            shot.save(QDir(folder).filePath(
                QStringLiteral("%1-%2@%3.png").arg(prefix).arg(label->property("controlId").toInt()).arg(scale)));
        }
        return shot;
    }

    static inline ResourceModule* s_english = nullptr;
    std::unique_ptr<platform::framework::CMDIFrameWnd> m_frame;
    std::unique_ptr<platform::framework::CMultiDocTemplate> m_template;
};

const int kValueLabels[] = {ids::IDC_LBL_NAME,  ids::IDC_LBL_MEDIAID,  ids::IDC_LBL_DATETIME,
                            ids::IDC_LBL_EVENT, ids::IDC_LBL_TERMINAL, ids::IDC_LBL_DOOR};

// Every value label shows its whole text: a free row above the carons and below the descenders,
// and a free column after the last letter, in the font it is drawn in.
TEST_F(LabelText, ValueLabelsShowTheNamesOfTheDatabaseWhole)
{
    for (ResourceModule* module : {static_cast<ResourceModule*>(nullptr), s_english}) {
        ResourceModule::setCurrent(module);
        const QString language = module ? QStringLiteral("en") : QStringLiteral("sr");
        C_PreviewForm* form = OpenPreview();
        ASSERT_NE(form, nullptr);
        for (const Registration& r : kRegistrations) {
            // As a selection sets them; the camera list's filling transfers them to the screen.
            form->m_strName = QString::fromUtf8(r.name);
            form->m_strMediaID = QString::fromUtf8(r.card);
            form->m_strDateTime = QString::fromUtf8(r.time);
            form->m_strEvent = QString::fromUtf8(r.event);
            form->m_strTerminal = QString::fromUtf8(r.terminal);
            form->m_strDoor = QString::fromUtf8(r.door);
            form->FillCameraCombo();
            Photo(form, language + QLatin1Char('-') + QString::fromUtf8(r.card) + QStringLiteral("-form"));
            for (int id : kValueLabels) {
                auto* label = form->DlgItem<browser::CStaticLabel>(id);
                ASSERT_NE(label, nullptr);
                SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\" %4x%5")
                                 .arg(language)
                                 .arg(id)
                                 .arg(label->text())
                                 .arg(label->width())
                                 .arg(label->height())
                                 .toStdString());
                EXPECT_EQ(label->font().family(), theApp.m_fontMenuBold.family());
                EXPECT_TRUE(label->ShownFont().bold());
                const testsupport::InkClearance clear =
                    testsupport::Clearance(Photo(label, language + QLatin1Char('-') + QString::fromUtf8(r.card)));
                EXPECT_GT(clear.top, 0);
                EXPECT_GT(clear.bottom, 0);
                EXPECT_GT(clear.right, 0);
            }
        }
    }
}

// The captions beside the labels and the rows of the date range ("From:", "Name", "Događaj").
TEST_F(LabelText, CaptionsShowWhole)
{
    const int captions[] = {ids::IDC_STATIC_FROM,  ids::IDC_STATIC_TO, ids::IDC_CAP_NAME,     ids::IDC_CAP_MEDIAID,
                            ids::IDC_CAP_DATETIME, ids::IDC_CAP_EVENT, ids::IDC_CAP_TERMINAL, ids::IDC_CAP_DOOR};
    for (ResourceModule* module : {static_cast<ResourceModule*>(nullptr), s_english}) {
        ResourceModule::setCurrent(module);
        const QString language = module ? QStringLiteral("en") : QStringLiteral("sr");
        C_PreviewForm* form = OpenPreview();
        ASSERT_NE(form, nullptr);
        for (int id : captions) {
            auto* label = form->DlgItem<QLabel>(id);
            ASSERT_NE(label, nullptr);
            SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\" %4x%5")
                             .arg(language)
                             .arg(id)
                             .arg(label->text())
                             .arg(label->width())
                             .arg(label->height())
                             .toStdString());
            const testsupport::InkClearance clear = testsupport::Clearance(Photo(label, language));
            EXPECT_GT(clear.top, 0);
            EXPECT_GT(clear.bottom, 0);
            EXPECT_GT(clear.right, 0);
            EXPECT_LT(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        }
        // The date pickers give the captions their room alike, and neither overlaps its caption.
        QWidget* dateFrom = form->GetDlgItem(ids::IDC_DATE_FROM);
        QWidget* dateTo = form->GetDlgItem(ids::IDC_DATE_TO);
        EXPECT_EQ(dateFrom->x(), dateTo->x());
        EXPECT_EQ(dateFrom->geometry().right(), form->GetDialogUnits().toPixels(QRect(17, 3, 67, 15)).right());
        EXPECT_GT(dateFrom->x(), form->GetDlgItem(ids::IDC_STATIC_FROM)->geometry().right());
    }
}

} // namespace
