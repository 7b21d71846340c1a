// Property sheet: pages, active page, OK/Cancel through OnCommand, showing twice.
#include "TemplateFixtures.h"

#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Each page binds edit 10 to m_strValue through DDX_Text and counts its OnOK and OnCancel calls.
class Page : public CPropertyPage
{
public:
    Page(int id, const char* caption, QString value)
        : CPropertyPage(
            dialog(id, caption, QSize(217, 71), {control(10, "edit", "", QRect(5, 5, 200, 14))}, {"child", "caption"}))
        , m_strValue(std::move(value))
    {
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, m_strValue); }
    // OnOK counts the call and then defers to the base.
    void OnOK() override
    {
        ++m_nOK;
        CPropertyPage::OnOK();
    }
    void OnCancel() override { ++m_nCancel; }

    QString m_strValue;
    int m_nOK = 0;
    int m_nCancel = 0;
};

class Sheet : public CPropertySheet
{
public:
    Sheet() : CPropertySheet(QStringLiteral("Quorvanel opcije"))
    {
        AddPage(&m_db);
        AddPage(&m_photo);
        m_psh.dwFlags |= PSH_NOAPPLYNOW;
    }
    ~Sheet() override = default;

    bool OnInitDialog() override
    {
        // The base creates the buttons, so they can be found and renamed only after it returns.
        CPropertySheet::OnInitDialog();
        qobject_cast<QPushButton*>(GetDlgItem(IDOK))->setText(QStringLiteral("Prihvati"));
        qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL))->setText(QStringLiteral("Odustani"));
        return true;
    }
    bool OnCommand(int id, int notification, QWidget* control) override
    {
        // What a subclass sees before the sheet closes.
        if (id == IDCANCEL && notification == BN_CLICKED && control)
            m_cancelSeenWhileOpen = isVisible();
        // Every command id is recorded, whether or not it closes the sheet.
        m_commands.append(id);
        // Forwarding to the base is what ends the modal loop for IDOK and IDCANCEL.
        return CPropertySheet::OnCommand(id, notification, control);
    }
    using CPropertySheet::OnCommand;

    Page m_db{1002, "Baza podataka", QStringLiteral("Provider=SQLite")};
    Page m_photo{1067, "Fotografije", QStringLiteral("/photos/")};
    bool m_cancelSeenWhileOpen = false;
    QList<int> m_commands;
};

// A zero-delay timer fires only once an event loop runs, which in these tests is DoModal's, so the
// action sees the shown sheet; tying the timer to w drops the action if w is destroyed first.
void whenShown(QWidget* w, std::function<void()> action)
{
    QTimer::singleShot(0, w, std::move(action));
}

} // namespace

TEST(CPropertySheet, OkRunsOnlyShownPagesAndReturnsIdOk)
{
    Sheet sheet;
    whenShown(&sheet, [&] {
        // The first page added is active when no start page is set.
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_db);
        EXPECT_EQ(sheet.GetTabControl()->tabText(1), QStringLiteral("Fotografije"));
        // Each button carries its control id in the "controlId" property.
        EXPECT_EQ(sheet.GetDlgItem(IDOK)->property("controlId").toInt(), IDOK);
        EXPECT_EQ(qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->text(), QStringLiteral("Prihvati"));
        EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->isVisible());
        // Text typed into the edit must reach m_strValue through DoDataExchange when OK is
        // pressed.
        sheet.m_db.DlgItem<QLineEdit>(10)->setText(QStringLiteral("Provider=PostgreSQL"));
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_db.m_nOK, 1);
    EXPECT_EQ(sheet.m_photo.m_nOK, 0); // never shown
    // A page that was never shown is never instantiated, so its value stays as constructed.
    EXPECT_FALSE(sheet.m_photo.IsInstantiated());
    EXPECT_EQ(sheet.m_db.m_strValue, QStringLiteral("Provider=PostgreSQL"));
    EXPECT_EQ(sheet.m_photo.m_strValue, QStringLiteral("/photos/"));
}

TEST(CPropertySheet, CancelByButtonEscOrCloseReachesOnCommandFirst)
{
    // There are three ways to cancel: the button, an Esc key press sent to the sheet, and closing
    // the window.
    const std::function<void(Sheet&)> ways[] = {
        [](Sheet& s) { qobject_cast<QPushButton*>(s.GetDlgItem(IDCANCEL))->click(); },
        [](Sheet& s) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&s, &esc);
        },
        [](Sheet& s) { s.close(); },
    };
    for (const auto& way : ways) {
        Sheet sheet;
        whenShown(&sheet, [&] {
            sheet.m_db.DlgItem<QLineEdit>(10)->setText(QStringLiteral("typed"));
            way(sheet);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        // This is true only if OnCommand saw IDCANCEL with a non-null control while the sheet was
        // visible, so the Esc and close paths must also arrive as a button click.
        EXPECT_TRUE(sheet.m_cancelSeenWhileOpen);
        EXPECT_EQ(sheet.m_db.m_nCancel, 1);
        // The second page was never shown, so it gets no OnCancel.
        EXPECT_EQ(sheet.m_photo.m_nCancel, 0);
        EXPECT_EQ(sheet.m_db.m_strValue, QStringLiteral("Provider=SQLite"));
    }
}

TEST(CPropertySheet, StartPageAndAnIndexOutOfRangeShowsTheLast)
{
    // Start page 7 is past the last index, 1, and like start page 1 it must open on the photo
    // page.
    for (int start : {1, 7}) {
        SCOPED_TRACE(start);
        Sheet sheet;
        sheet.m_psh.nStartPage = start;
        whenShown(&sheet, [&] {
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            EXPECT_TRUE(sheet.m_photo.isVisible());
            qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(sheet.m_db.m_nOK, 0);
        EXPECT_EQ(sheet.m_photo.m_nOK, 1);
    }
}

TEST(CPropertySheet, ShownAgainKeepsPageValuesAndStartsAtTheNewPage)
{
    Sheet sheet;
    whenShown(&sheet, [&] {
        sheet.m_photo.m_strValue.clear(); // as if the operator's folder were refused
        sheet.m_db.DlgItem<QLineEdit>(10)->setText(QStringLiteral("edited"));
        sheet.GetTabControl()->setCurrentIndex(1);
        // An empty field is accepted, so after OK the photo page's m_strValue is empty.
        sheet.m_photo.DlgItem<QLineEdit>(10)->setText(QString());
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // Both pages were shown in this run, so both ran OnOK once.
    EXPECT_EQ(sheet.m_db.m_nOK, 1);
    EXPECT_EQ(sheet.m_photo.m_nOK, 1);

    ASSERT_TRUE(sheet.SetActivePage(1));
    whenShown(&sheet, [&] {
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_photo);
        // The edit shows the empty value kept from the first run.
        EXPECT_EQ(sheet.m_photo.GetDlgItemText(10), QString());
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_db.m_nOK, 1); // not shown in the second run
    EXPECT_EQ(sheet.m_photo.m_nOK, 2);
    EXPECT_EQ(sheet.m_db.m_strValue, QStringLiteral("edited"));
    EXPECT_FALSE(sheet.SetActivePage(2));
}

TEST(CPropertySheet, CommandTwoWithoutControlStillCancels)
{
    Sheet sheet;
    // OnCommand is called directly with no control; it still cancels, but the subclass check skips
    // it, so m_cancelSeenWhileOpen stays false.
    whenShown(&sheet, [&] { sheet.OnCommand(IDCANCEL, BN_CLICKED, nullptr); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(sheet.m_cancelSeenWhileOpen);
}

namespace {

// Pages declared in the reverse order of their tabs, as the options sheet has them: the first tab's
// page is destroyed first, while the sheet still stands.
class ReversedSheet : public CPropertySheet
{
public:
    explicit ReversedSheet(int* activations)
        : CPropertySheet(QStringLiteral("Quorvanel opcije"))
        , m_pActivations(activations)
    {
        // Tabs are added first to last, the reverse of the declaration order below.
        AddPage(&m_first);
        AddPage(&m_second);
    }

    class CountingPage : public Page
    {
    public:
        // The page binds to the sheet's pointer member by reference, so it counts into whatever
        // that member points at.
        CountingPage(int id, const char* caption, int*& activations)
            : Page(id, caption, QString())
            , m_pActivations(activations)
        {
        }
        bool OnSetActive() override
        {
            ++*m_pActivations;
            return Page::OnSetActive();
        }
        // The referenced member is declared above the pages, so it is initialised before they are
        // built.
        int*& m_pActivations;
    };

    int* m_pActivations;
    // m_second is declared before m_first, so m_first is destroyed first while the sheet and
    // m_second still exist.
    CountingPage m_second{1067, "Fotografije", m_pActivations};
    CountingPage m_first{1002, "Baza podataka", m_pActivations};
};

} // namespace

TEST(CPropertySheet, PagesDestroyedBeforeTheSheetAreNeitherActivatedNorTouched)
{
    // endPage is the tab left active when the second run closes.
    for (int endPage : {0, 1}) {
        SCOPED_TRACE(endPage);
        int activations = 0;
        {
            auto sheet = std::make_unique<ReversedSheet>(&activations);
            // Shown twice, as after a refused OK, ending on endPage.
            for (int run = 0; run < 2; ++run) {
                // The first run starts on page 0 and ends with OK; the second starts on endPage
                // and ends with Cancel.
                sheet->SetActivePage(run == 0 ? 0 : endPage);
                whenShown(sheet.get(), [&] {
                    // Switching to tab 1 and then to endPage shows both pages in every run.
                    sheet->GetTabControl()->setCurrentIndex(1);
                    sheet->GetTabControl()->setCurrentIndex(endPage);
                    qobject_cast<QPushButton*>(sheet->GetDlgItem(run == 0 ? IDOK : IDCANCEL))->click();
                });
                sheet->DoModal();
            }
            const int shown = activations;
            // Destroying the sheet destroys m_first, then m_second, then the sheet; the count must
            // not rise along the way.
            sheet.reset();
            EXPECT_EQ(activations, shown) << "a page was activated while the sheet went down";
        }
    }
    // A page removed from a standing sheet is handed back unparented and no longer counted.
    int activations = 0;
    ReversedSheet sheet(&activations);
    // After RemovePage the sheet keeps one page at index 0, and the removed page reports no sheet.
    sheet.RemovePage(&sheet.m_first);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetPage(0), &sheet.m_second);
    EXPECT_EQ(sheet.m_first.GetSheet(), nullptr);
}
