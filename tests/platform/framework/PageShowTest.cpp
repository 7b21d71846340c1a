// A page hears each show and hide: in a sheet when its tab is chosen, on its own when shown.
#include "TemplateFixtures.h"

#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/MessageBox.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Page logs every OnShowWindow as "show" or "hide", then the status, then IsInstantiated; for
// example, "show 0 1" is a show with status 0 on a page whose controls exist.
class Page : public CPropertyPage
{
public:
    // The template holds one edit with id 10 and the child and caption styles, and its size
    // defaults to 120 by 40.
    Page(int id, const char* caption, QSize size = QSize(120, 40))
        : CPropertyPage(
            dialog(id, caption, size, {control(10, "edit", "", QRect(5, 5, 100, 14))}, {"child", "caption"}))
    {
    }
    void OnShowWindow(bool bShow, unsigned nStatus) override
    {
        // The base handler runs before the log line, so the logged IsInstantiated shows the state
        // after the base has acted.
        CPropertyPage::OnShowWindow(bShow, nStatus);
        m_calls << QStringLiteral("%1 %2 %3").arg(bShow ? "show" : "hide").arg(nStatus).arg(IsInstantiated());
    }
    QStringList m_calls;
};

} // namespace

TEST(PageShow, EachTabChangeShowsOnePageAndHidesTheOther)
{
    Page first(701, "A");
    Page second(702, "B");
    CPropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // With the sheet as context, the lambda runs inside DoModal's loop once the sheet is up; at
    // that point only the first page has been shown.
    QTimer::singleShot(0, &sheet, [&] {
        EXPECT_EQ(first.m_calls, QStringList{QStringLiteral("show 0 1")});
        EXPECT_TRUE(second.m_calls.isEmpty());
        // Clearing the log leaves only the calls caused by the three tab changes below.
        first.m_calls.clear();
        // Each index change gives the page it leaves one hide and the page it opens one show.
        sheet.GetTabControl()->setCurrentIndex(1);
        sheet.GetTabControl()->setCurrentIndex(0);
        sheet.GetTabControl()->setCurrentIndex(1);
        EXPECT_EQ(first.m_calls, (QStringList{"hide 0 1", "show 0 1", "hide 0 1"}));
        EXPECT_EQ(second.m_calls, (QStringList{"show 0 1", "hide 0 1", "show 0 1"}));
        // Cancel ends DoModal, and the second page's last log line after that shows that closing
        // the sheet hid it.
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDCANCEL))->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(second.m_calls.last(), QStringLiteral("hide 0 1")) << "closing the sheet hides its page";
}

TEST(PageShow, APageOnItsOwnHearsShowAndHide)
{
    Page page(703, "C");
    // Outside a sheet the status is still 0, but IsInstantiated logs 0, so showing a bare page
    // does not build its template's controls.
    page.show();
    page.hide();
    page.show();
    EXPECT_EQ(page.m_calls, (QStringList{"show 0 0", "hide 0 0", "show 0 0"}));
}

TEST(PageShow, ALaterTallerPageIsShownWholeInASheetThatKeepsItsSize)
{
    // The tall page is 40 units taller than the small one, so when it is shown second it must
    // still fit inside a sheet sized for the first.
    Page small(704, "Small", QSize(217, 98));
    Page tall(705, "Tall", QSize(208, 138));
    CPropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&small);
    sheet.AddPage(&tall);
    QSize before;
    QSize after;
    bool fits = false;
    QTimer::singleShot(0, &sheet, [&] {
        before = sheet.size();
        sheet.GetTabControl()->setCurrentIndex(1);
        // The fit is checked straight after the switch, before posted events run, so the page must
        // be placed whole at once.
        fits = tall.parentWidget()->rect().contains(tall.geometry());
        // Lets any posted resize run before the size is read again; it must still equal the size
        // from before the switch.
        QCoreApplication::processEvents();
        after = sheet.size();
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDCANCEL))->click();
    });
    sheet.DoModal();
    EXPECT_TRUE(fits);
    EXPECT_EQ(after, before);
}
