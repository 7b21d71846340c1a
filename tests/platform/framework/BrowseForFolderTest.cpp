/*
 * Tests BrowseForFolder with the folder dialog replaced by a callback installed through
 * SetFolderDialogForTesting, which selects a path and then accepts or rejects; message boxes are
 * captured the same way. The chosen folder is written into a QChar buffer owned by the caller. The
 * expectations show a dialog only for buffers of at least 260 characters, the path only when it
 * fits with its terminator, and an empty, zero-filled text in every other case. The fixture builds
 * a temporary tree with a real folder and a symbolic link to it. FolderDialog::IsAcceptable is
 * also checked directly, without a dialog.
 */
#include "platform/framework/BrowseForFolder.h"
#include "platform/framework/FolderDialog.h"
#include "platform/framework/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform::framework;

namespace {

// Reads up to the first null QChar, so it shows what BrowseForFolder wrote as a terminated string;
// the buffer must contain a zero somewhere.
QString Text(const std::vector<QChar>& buffer)
{
    return QString(buffer.data());
}

class Folders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QDir(m_dir.path()).absolutePath();
        ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("photos/2024")));
        // The link points at photos, so it differs from a real folder only by being a symbolic
        // link.
        ASSERT_TRUE(QFile::link(m_root + QStringLiteral("/photos"), m_root + QStringLiteral("/link")));
    }
    // The callbacks capture this, so the hook is emptied before the fixture is destroyed.
    void TearDown() override { SetFolderDialogForTesting({}); }

    // Answers the dialog by choosing path and pressing OK; counts the dialogs shown.
    void Choose(const QString& path)
    {
        // Counts the call, records the folder the dialog opened at, then selects path and accepts;
        // the value returned is the dialog result that BrowseForFolder sees.
        SetFolderDialogForTesting([this, path](FolderDialog& dlg) {
            ++m_shown;
            m_openedAt = dlg.directory().absolutePath();
            dlg.selectFile(path);
            dlg.accept();
            return dlg.result();
        });
    }

    QTemporaryDir m_dir;
    QString m_root;
    int m_shown = 0;
    QString m_openedAt;
};

TEST_F(Folders, ABufferBelowTheMinimumShowsNoDialog)
{
    Choose(m_root + QStringLiteral("/photos"));
    struct Case
    {
        int size;
        bool shown;
    };
    // 259 is one below the smallest size that shows a dialog; 260 and 1024 both show it.
    for (const Case c : {Case{259, false}, Case{260, true}, Case{1024, true}}) {
        SCOPED_TRACE(c.size);
        m_shown = 0;
        // Filled with '#' so that any cell not written by the call stands out.
        std::vector<QChar> out(static_cast<size_t>(c.size), QLatin1Char('#'));
        EXPECT_EQ(BrowseForFolder(nullptr, m_root, out.data(), c.size), c.shown);
        EXPECT_EQ(m_shown, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(Text(out), m_root + QStringLiteral("/photos"));
            // Zero-filled over the whole buffer.
            EXPECT_TRUE(std::all_of(out.begin() + Text(out).size(), out.end(), [](QChar ch) { return ch.isNull(); }));
        }
    }
    // A null buffer fails even at an allowed size.
    EXPECT_FALSE(BrowseForFolder(nullptr, m_root, nullptr, 260));
}

TEST_F(Folders, AFolderLongerThanTheBufferIsRefusedWithAMessageNeverCut)
{
    // Deeper than 300 characters, in names of ordinary length.
    QString deep = m_root;
    // Segments of 50 x's are added until the path is at least 320 characters, longer than a
    // 260-character buffer.
    while (deep.size() < 320)
        deep += QLatin1Char('/') + QString(50, QLatin1Char('x'));
    ASSERT_TRUE(QDir().mkpath(deep));
    Choose(deep);
    QStringList boxes;
    // Every message must be an error icon with an OK button; the callback answers OK.
    platform::framework::SetMessageBoxForTesting([&](const QString& text, unsigned type) {
        boxes << text;
        EXPECT_EQ(type, platform::framework::MB_ICONERROR | platform::framework::MB_OK);
        return platform::framework::IDOK;
    });
    struct Case
    {
        int size;
        bool fits;
    };
    // A size equal to the path length leaves no room for the terminator and fails; one more fits.
    for (const Case c : {Case{260, false}, Case{int(deep.size()), false}, Case{int(deep.size()) + 1, true},
                         Case{MaxFolderPath, true}}) {
        SCOPED_TRACE(c.size);
        boxes.clear();
        std::vector<QChar> out(static_cast<size_t>(c.size), QLatin1Char('#'));
        EXPECT_EQ(BrowseForFolder(nullptr, m_root, out.data(), c.size), c.fits);
        // On failure the buffer is emptied rather than left with a cut path.
        EXPECT_EQ(Text(out), c.fits ? deep : QString());
        EXPECT_EQ(boxes, c.fits
                             ? QStringList()
                             : QStringList{QStringLiteral("Putanja foldera je predugačka i ne može biti sačuvana.")});
    }
    // This hook is not cleared by TearDown, so it is reset here.
    platform::framework::SetMessageBoxForTesting({});
}

TEST_F(Folders, OpensAtTheInitialFolderOrTheCurrentOne)
{
    Choose(m_root);
    std::vector<QChar> out(260);
    BrowseForFolder(nullptr, m_root + QStringLiteral("/photos"), out.data(), 260);
    EXPECT_EQ(m_openedAt, m_root + QStringLiteral("/photos"));
    // With an empty initial folder the dialog opens at the process's current directory.
    BrowseForFolder(nullptr, QString(), out.data(), 260);
    EXPECT_EQ(m_openedAt, QDir::currentPath());
}

TEST_F(Folders, CancelOrAnUnacceptableChoiceLeavesAnEmptyText)
{
    const QString vanished = m_root + QStringLiteral("/gone");
    struct Case
    {
        const char* name;
        QString path; // empty: cancel
    };
    // The callback accepts in every case except cancel, yet each case must make BrowseForFolder
    // return false and leave the text empty.
    const Case cases[] = {
        {"cancel", QString()},
        {"symbolic link", m_root + QStringLiteral("/link")},
        {"vanished folder", vanished},
        {"a file", m_root + QStringLiteral("/file.txt")},
    };
    QFile file(m_root + QStringLiteral("/file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool okEnabled = true;
        SetFolderDialogForTesting([&](FolderDialog& dlg) {
            if (c.path.isEmpty())
                return int(QDialog::Rejected);
            // The folder exists only while it is being selected and is gone before accept, so the
            // check that refuses it must run again at accept time.
            if (c.path == vanished)
                QDir(m_root).mkdir(QStringLiteral("gone"));
            dlg.selectFile(c.path);
            if (c.path == vanished)
                QDir(m_root).rmdir(QStringLiteral("gone"));
            QCoreApplication::processEvents();
            // Events are processed so the dialog can re-evaluate its OK button. For the vanished
            // folder, the second pass is skipped once OK is already disabled.
            if (c.path != vanished || !dlg.OkButton() || dlg.OkButton()->isEnabled())
                QCoreApplication::processEvents();
            okEnabled = dlg.OkButton() && dlg.OkButton()->isEnabled();
            dlg.accept();
            return dlg.result();
        });
        std::vector<QChar> out(260, QLatin1Char('#'));
        EXPECT_FALSE(BrowseForFolder(nullptr, m_root, out.data(), 260));
        EXPECT_EQ(Text(out), QString());
        // For the vanished folder only the outcome is checked, not the OK state.
        if (!c.path.isEmpty() && c.path != vanished) {
            EXPECT_FALSE(okEnabled) << "OK stays disabled for an item that cannot be chosen";
        }
    }
}

TEST(FolderDialog, AcceptsOnlyExistingOrdinaryFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkdir(QStringLiteral("real"));
    QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/link"));
    struct Case
    {
        QString path;
        bool acceptable;
    };
    // Only the real folder passes; a link to it, a missing path and an empty string all fail.
    const Case cases[] = {{root + QStringLiteral("/real"), true},
                          {root + QStringLiteral("/link"), false},
                          {root + QStringLiteral("/missing"), false},
                          {QString(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FolderDialog::IsAcceptable(c.path), c.acceptable);
    }
}

} // namespace
