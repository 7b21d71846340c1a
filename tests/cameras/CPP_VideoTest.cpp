/*
 * Drives the video-folder page inside a property sheet, using real temporary folders and a
 * scripted folder dialog. The tests check four things: each browse button fills only its own edit,
 * the edit's text is where the dialog opens, Cancel leaves that text alone, and closing with OK
 * copies the three edits into the page's folder strings. Answer installs a hook that records where
 * each dialog opened and then either rejects it or accepts a given path. TearDown clears the hook
 * so later tests get the real dialog again.
 */
#include "cameras/CPP_Video.h"

#include "PageRunner.h"
#include "ResourceIds.h"
#include "platform/framework/BrowseForFolder.h"
#include "platform/framework/FolderDialog.h"
#include "platform/framework/MessageBox.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::framework;
using platform::framework::FolderDialog;
using platform::framework::SetFolderDialogForTesting;
using testsupport::RunSheet;

namespace {

// Real folders; the folder dialog is answered by choosing a path (empty: Cancel).
class VideoPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary directory; without it the folder paths below would
        // point nowhere, so the test stops here.
        ASSERT_TRUE(m_dir.isValid());
        m_root = QDir(m_dir.path()).absolutePath();
        // The three subfolders must exist so the dialog can accept them; the deleted-folder test
        // shows that a path that is gone is refused.
        for (const char* name : {"gv", "axis", "acti"})
            ASSERT_TRUE(QDir(m_root).mkdir(QString::fromLatin1(name)));
    }
    void TearDown() override { SetFolderDialogForTesting({}); }

    // The hook records the directory the dialog opened at. For an empty choice it returns
    // Rejected; otherwise it moves to the path, selects it, accepts, and returns whatever result
    // the dialog ended with, so a path the dialog refuses comes back as not accepted.
    void Answer(const QString& choice)
    {
        SetFolderDialogForTesting([this, choice](FolderDialog& dlg) {
            m_openedAt << dlg.directory().absolutePath();
            if (choice.isEmpty())
                return int(QDialog::Rejected);
            dlg.setDirectory(choice);
            dlg.selectFile(choice);
            dlg.accept();
            return dlg.result();
        });
    }
    // Joins the absolute root and the name with a single '/', e.g. a root of /tmp/x gives
    // /tmp/x/gv, which is the exact text the edits must hold.
    QString Path(const char* name) const { return m_root + QLatin1Char('/') + QLatin1String(name); }
    static QLineEdit* Edit(CPP_Video& page, int id) { return page.DlgItem<QLineEdit>(id); }
    static void Click(CPP_Video& page, int id) { page.DlgItem<QPushButton>(id)->click(); }

    QTemporaryDir m_dir;
    QString m_root;
    QStringList m_openedAt;
};

TEST_F(VideoPage, EachButtonChoosesItsOwnFolderWithoutASeparatorAdded)
{
    CPP_Video page;
    EXPECT_TRUE(page.m_strGeoVisionFolder.isEmpty() && page.m_strAxisFolder.isEmpty()
                && page.m_strACTiFolder.isEmpty());
    // RunSheet shows the page modally and runs the body while it is open; the result is the code
    // the sheet closed with.
    const int result = RunSheet({&page}, [&](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetTabControl()->tabText(0), QStringLiteral("Video folderi"));
        struct Case
        {
            int button;
            int edit;
            const char* folder;
        };
        // Each case pairs one button with its edit; checking the edit after its own click shows
        // the chosen path is stored exactly as given, with no separator added.
        for (const Case c : {Case{ids::IDC_BROWSE_GEOVISION, ids::IDC_GEOVISION_FOLDER, "gv"},
                             Case{ids::IDC_BROWSE_AXIS, ids::IDC_AXIS_FOLDER, "axis"},
                             Case{ids::IDC_BROWSE_ACTI, ids::IDC_ACTI_FOLDER, "acti"}}) {
            SCOPED_TRACE(c.folder);
            Answer(Path(c.folder));
            Click(page, c.button);
            EXPECT_EQ(Edit(page, c.edit)->text(), Path(c.folder));
        }
        // The folder members are checked only after the sheet closes through OK.
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(page.m_strGeoVisionFolder, Path("gv"));
    EXPECT_EQ(page.m_strAxisFolder, Path("axis"));
    EXPECT_EQ(page.m_strACTiFolder, Path("acti"));
}

TEST_F(VideoPage, TheTypedFolderIsTheStartAndACancelKeepsIt)
{
    CPP_Video page;
    RunSheet({&page}, [&](CPropertySheet&) {
        // The text typed in the edit becomes the dialog's starting directory; the hook records it
        // in m_openedAt.
        Edit(page, ids::IDC_AXIS_FOLDER)->setText(Path("axis"));
        Answer(QString());
        Click(page, ids::IDC_BROWSE_AXIS);
        EXPECT_EQ(m_openedAt, QStringList{Path("axis")});
        EXPECT_EQ(Edit(page, ids::IDC_AXIS_FOLDER)->text(), Path("axis"));
        // The member already matches the typed text while the sheet is still open, and the Cancel
        // did not change it.
        EXPECT_EQ(page.m_strAxisFolder, Path("axis"));
        // An empty folder opens at the current directory.
        Click(page, ids::IDC_BROWSE_ACTI);
        // The second edit was never filled, so the dialog falls back to the process's current
        // directory.
        EXPECT_EQ(m_openedAt.last(), QDir::currentPath());
        EXPECT_TRUE(Edit(page, ids::IDC_ACTI_FOLDER)->text().isEmpty());
    });
}

TEST_F(VideoPage, AFolderDeletedAfterItWasChosenCannotBeChosenAgainAndStaysAsText)
{
    CPP_Video page;
    RunSheet({&page}, [&](CPropertySheet& sheet) {
        Answer(Path("gv"));
        Click(page, ids::IDC_BROWSE_GEOVISION);
        ASSERT_EQ(Edit(page, ids::IDC_GEOVISION_FOLDER)->text(), Path("gv"));
        // Removing the folder while its path is still in the edit sets up a hook that asks the
        // dialog to accept a path that no longer exists.
        ASSERT_TRUE(QDir(Path("gv")).removeRecursively());

        // The operator opens the dialog on it again and presses OK: the dialog refuses it.
        Answer(Path("gv"));
        Click(page, ids::IDC_BROWSE_GEOVISION);
        // The refused dialog leaves the edit holding the old path rather than clearing it.
        EXPECT_EQ(Edit(page, ids::IDC_GEOVISION_FOLDER)->text(), Path("gv"));
        // Another folder is still taken.
        Answer(Path("acti"));
        Click(page, ids::IDC_BROWSE_GEOVISION);
        EXPECT_EQ(Edit(page, ids::IDC_GEOVISION_FOLDER)->text(), Path("acti"));
        qobject_cast<QPushButton*>(sheet.GetDlgItem(IDOK))->click();
    });
    // The last accepted folder wins: the edit's text was replaced by the other path, and OK copies
    // that into the member.
    EXPECT_EQ(page.m_strGeoVisionFolder, Path("acti"));
}

} // namespace
