// The options command through a scripted sheet: what is written, the empty-folder loop, Cancel.
#include "ResourceIds.h"
#include "app/OptionsSheet.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/MessageBox.h"
#include "platform/protect/Protect.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform::framework;

namespace {

// One scripted answer of the sheet: the DoModal result and the values the getters return after it.
struct SheetRun
{
    int result;
    QString connection;
    QString folder;
};

// Shared by the factory and every sheet it makes, so a test sees all calls in one place.
struct Log
{
    QList<int> pages; // the start page of each DoModal
    // Caption id passed to each factory call.
    QList<int> captions;
    // startPage passed to each factory call. Compared with pages, it shows the page DoModal
    // actually opened on.
    QList<int> startPages;
};

// Sheet that answers DoModal from a queue of runs and logs the page that was active at each call.
class ScriptedSheet final : public IOptionsSheet
{
public:
    ScriptedSheet(QList<SheetRun> runs, Log& log) : m_runs(std::move(runs)), m_log(log) {}
    void SetActivePage(int page) override { m_page = page; }
    int DoModal() override
    {
        m_log.pages.append(m_page);
        // Each call takes one run. An empty queue answers IDCANCEL with empty values, so a loop
        // that keeps reopening the sheet ends.
        m_current = m_runs.isEmpty() ? SheetRun{IDCANCEL, {}, {}} : m_runs.takeFirst();
        return m_current.result;
    }
    // The getters return the values of the run taken by the latest DoModal.
    QString GetConnectionString() const override { return m_current.connection; }
    QString GetPhotoFolder() const override { return m_current.folder; }

private:
    QList<SheetRun> m_runs;
    Log& m_log;
    // Before any DoModal, the getters return empty strings.
    SheetRun m_current{IDCANCEL, {}, {}};
    // -1 is logged if SetActivePage was never called before DoModal.
    int m_page = -1;
};

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::TestEnvironment::instance()->clearSettings();
        theApp.SetRegistryKey(QLatin1String(settings::kRegistryKey));
        theApp.m_strConnection.clear();
        // Known old values, so tests can see that a cancelled sheet left them as they were.
        theApp.m_strPhotoFolder = QStringLiteral("/old/");
        theApp.m_nPhotoStorage = 1;
        theApp.m_strUsername = QStringLiteral("tivalmor");
        theApp.m_strPassword = QStringLiteral("s3cret");
        // Global that the options save writes under kAutoPreview; the accepted test expects 1
        // back.
        g_bAutoPreview = 1;
        // Message boxes are recorded instead of shown, and each is answered IDOK.
        SetMessageBoxForTesting([this](const QString& text, unsigned type) {
            boxes.append({text, type});
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Removes the box hook and the sheet factory and closes any database a test opened, so the
        // next test starts without a factory.
        SetMessageBoxForTesting({});
        C_QuorvanelApp::SetFeatures({});
        theApp.m_db.Close();
    }
    void Script(QList<SheetRun> runs)
    {
        ShellFeatures features;
        // runs is captured by value, so each sheet the factory makes gets the whole script from
        // its start.
        features.optionsSheet = [this, runs](int caption, QWidget* parent, int startPage) {
            log.captions.append(caption);
            log.startPages.append(startPage);
            // The sheet is expected to be made without a parent widget.
            EXPECT_EQ(parent, nullptr);
            return std::make_unique<ScriptedSheet>(runs, log);
        };
        C_QuorvanelApp::SetFeatures(std::move(features));
    }
    QString Stored(const char* name) const
    {
        // <absent> marks a value that was never written.
        return theApp.GetProfileString(settings::kSectionName, QLatin1String(name), QStringLiteral("<absent>"));
    }
    int StoredInt(const char* name) const
    {
        // -1 marks a value that was never written.
        return theApp.GetProfileInt(settings::kSectionName, QLatin1String(name), -1);
    }

    Log log;
    QList<std::pair<QString, unsigned>> boxes;
};

} // namespace

TEST_F(OptionsTest, WithoutASheetFactoryNothingHappens)
{
    // Without a factory no sheet can be made, so ShowOptions returns false and stores nothing.
    EXPECT_FALSE(theApp.ShowOptions(0));
    EXPECT_EQ(Stored(settings::kConnectionString), QStringLiteral("<absent>"));
}

TEST_F(OptionsTest, AcceptedSheetWritesEverySettingAndReopensTheConnection)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("q.db"));
    const QString connection = QStringLiteral("Provider=SQLite;Data Source=") + db;
    Script({{IDOK, connection, QStringLiteral("/photos")}});

    // The page argument 1 reaches the sheet through SetActivePage, while the factory's startPage
    // stays 0.
    EXPECT_TRUE(theApp.ShowOptions(1));
    EXPECT_EQ(log.captions, QList<int>{ids::IDS_OPTIONS_CAPTION});
    EXPECT_EQ(log.startPages, QList<int>{0});
    EXPECT_EQ(log.pages, QList<int>{1});
    EXPECT_TRUE(boxes.isEmpty());

    EXPECT_EQ(theApp.m_strConnection, connection);
    // The folder gains a trailing separator.
    EXPECT_EQ(theApp.m_strPhotoFolder, QStringLiteral("/photos/"));
    // The accepted save sets photo storage to 0, and the flags below are stored as 0 too.
    EXPECT_EQ(theApp.m_nPhotoStorage, 0);
    EXPECT_TRUE(theApp.m_db.IsOpen());

    // Secrets are stored protected and read back as they were.
    const QString storedConnection = Stored(settings::kConnectionString);
    EXPECT_TRUE(platform::protect::IsProtected(storedConnection));
    EXPECT_EQ(platform::protect::ReadSecret(storedConnection), connection);
    EXPECT_TRUE(platform::protect::IsProtected(Stored(settings::kPassword)));
    EXPECT_EQ(platform::protect::ReadSecret(Stored(settings::kPassword)), QStringLiteral("s3cret"));

    EXPECT_EQ(StoredInt(settings::kPhotoStorage), 0);
    EXPECT_EQ(Stored(settings::kPhotoFolder), QStringLiteral("/photos/"));
    // The user name is stored as plain text.
    EXPECT_EQ(Stored(settings::kUsername), QStringLiteral("tivalmor"));
    EXPECT_EQ(StoredInt(settings::kCheckTervix), 0);
    EXPECT_EQ(StoredInt(settings::kCheckTervixSeconds), 0);
    EXPECT_EQ(StoredInt(settings::kStorePhoto), 0);
    EXPECT_EQ(StoredInt(settings::kGetUserData), 0);
    EXPECT_EQ(StoredInt(settings::kAutoPreview), 1);
}

TEST_F(OptionsTest, FolderKeepsASingleTrailingSeparator)
{
    Script({{IDOK, QString(), QStringLiteral("/photos/")}});
    EXPECT_TRUE(theApp.ShowOptions(0));
    EXPECT_EQ(Stored(settings::kPhotoFolder), QStringLiteral("/photos/"));
    // An empty connection string leaves the connection closed.
    EXPECT_FALSE(theApp.m_db.IsOpen());
}

TEST_F(OptionsTest, EmptyFolderShowsTheErrorAndTheSheetAgainAtThePhotoPage)
{
    // The first two runs return an empty folder. Each refusal shows an error, and DoModal runs
    // again on the same sheet at page 1.
    Script({{IDOK, QStringLiteral("A"), QString()},
            {IDOK, QStringLiteral("B"), QString()},
            {IDOK, QStringLiteral("C"), QStringLiteral("/p")}});
    EXPECT_TRUE(theApp.ShowOptions(0));
    EXPECT_EQ(log.pages, (QList<int>{0, 1, 1}));
    EXPECT_EQ(log.captions.size(), 1); // the same sheet each time
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Morate izabrati folder za smeštanje fotografija."));
    EXPECT_EQ(boxes[0].second, MB_ICONERROR | MB_OK);
    // Only the values of the third, accepted run are stored.
    EXPECT_EQ(platform::protect::ReadSecret(Stored(settings::kConnectionString)), QStringLiteral("C"));
    EXPECT_EQ(Stored(settings::kPhotoFolder), QStringLiteral("/p/"));
}

TEST_F(OptionsTest, CancelAfterARefusedFolderWritesAndKeepsNothing)
{
    // 4,096 characters before any separator is added, two more than the longest folder that is
    // accepted.
    const QString tooLong = QLatin1Char('/') + QString(4095, QLatin1Char('p'));
    const struct
    {
        const char* name;
        QString folder;
        const char* message;
    } cases[] = {
        {"empty", QString(), "Morate izabrati folder za smeštanje fotografija."},
        {"longer than a path", tooLong, "Putanja foldera je predugačka i ne može biti sačuvana."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestEnvironment::instance()->clearSettings();
        boxes.clear();
        log = {};
        // A refused folder, then Cancel, so the loop ends on the second DoModal.
        Script({{IDOK, QStringLiteral("Provider=SQLite;Data Source=/nonexistent/x.db"), c.folder}, {IDCANCEL, {}, {}}});
        EXPECT_FALSE(theApp.ShowOptions(0));
        EXPECT_EQ(log.pages, (QList<int>{0, 1}));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].first, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes[0].second, MB_ICONERROR | MB_OK);
        // Neither the connection, the folder nor the password is written, even though the first
        // run returned a connection.
        for (const char* name : {settings::kConnectionString, settings::kPhotoFolder, settings::kPassword}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Stored(name), QStringLiteral("<absent>"));
        }
        EXPECT_EQ(StoredInt(settings::kPhotoStorage), -1);
        EXPECT_TRUE(theApp.m_strConnection.isEmpty());
        // The in-memory values keep their SetUp values.
        EXPECT_EQ(theApp.m_nPhotoStorage, 1);
        EXPECT_EQ(theApp.m_strPhotoFolder, QStringLiteral("/old/"));
        EXPECT_FALSE(theApp.m_db.IsOpen());
    }
}

TEST_F(OptionsTest, AFolderOfAFullPathLengthIsSavedWhole)
{
    // 4,094 bytes and the separator added: the longest path the system opens.
    const QString folder = QLatin1Char('/') + QString(4093, QLatin1Char('p'));
    Script({{IDOK, QString(), folder}});
    EXPECT_TRUE(theApp.ShowOptions(1));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Stored(settings::kPhotoFolder), folder + QLatin1Char('/'));
    EXPECT_EQ(theApp.m_strPhotoFolder, folder + QLatin1Char('/'));
}

TEST_F(OptionsTest, CancelAtOnceWritesNothing)
{
    // The values that come with IDCANCEL are ignored.
    Script({{IDCANCEL, QStringLiteral("X"), QStringLiteral("/x")}});
    EXPECT_FALSE(theApp.ShowOptions(0));
    EXPECT_EQ(Stored(settings::kConnectionString), QStringLiteral("<absent>"));
    EXPECT_EQ(theApp.m_strPhotoFolder, QStringLiteral("/old/"));
    EXPECT_EQ(theApp.m_nPhotoStorage, 1);
}

TEST_F(OptionsTest, SecretThatCannotBeProtectedKeepsTheSavedValueAndSaysSo)
{
    // Protect returns an optional that is empty on failure. Both old values are protected while
    // the key can still be read.
    const auto oldConnection = platform::protect::Protect(QStringLiteral("Provider=SQLite;Data Source=/old.db"));
    const auto oldPassword = platform::protect::Protect(QStringLiteral("old-pw"));
    ASSERT_TRUE(oldConnection && oldPassword);
    theApp.WriteProfileString(settings::kSectionName, QLatin1String(settings::kConnectionString), *oldConnection);
    theApp.WriteProfileString(settings::kSectionName, QLatin1String(settings::kPassword), *oldPassword);
    // The key is lost and a link stands in its place: no key can be read or made.
    const QString key = platform::protect::KeyFilePath();
    ASSERT_TRUE(QFile::rename(key, key + QStringLiteral(".saved")));
    ASSERT_EQ(::symlink("/nonexistent/key", QFile::encodeName(key).constData()), 0);

    Script({{IDOK, QStringLiteral("Provider=SQLite;Data Source=/new.db"), QStringLiteral("/photos")}});
    EXPECT_TRUE(theApp.ShowOptions(0));

    // The stored protected values are left byte for byte as they were.
    EXPECT_EQ(Stored(settings::kConnectionString), *oldConnection);
    EXPECT_EQ(Stored(settings::kPassword), *oldPassword);
    const QList<std::pair<QString, unsigned>> expected{
        {QStringLiteral("Veza sa bazom podataka nije sačuvana: ključ za zaštitu podataka ne može da se napravi ni "
                        "da se pročita. Ostaje ranije sačuvana veza."),
         MB_ICONERROR | MB_OK},
        {QStringLiteral("Lozinka nije sačuvana: ključ za zaštitu podataka ne može da se napravi ni da se pročita. "
                        "Ostaje ranije sačuvana lozinka."),
         MB_ICONERROR | MB_OK}};
    // One error box per secret, the connection first and then the password.
    EXPECT_EQ(boxes, expected);
    // The rest is saved, and the session goes on with what was accepted.
    EXPECT_EQ(Stored(settings::kPhotoFolder), QStringLiteral("/photos/"));
    // The session uses the new connection even though it was not saved.
    EXPECT_EQ(theApp.m_strConnection, QStringLiteral("Provider=SQLite;Data Source=/new.db"));

    // With the key back, the kept values read as before.
    ASSERT_TRUE(QFile::remove(key));
    ASSERT_TRUE(QFile::rename(key + QStringLiteral(".saved"), key));
    EXPECT_EQ(platform::protect::ReadSecret(Stored(settings::kConnectionString)),
              QStringLiteral("Provider=SQLite;Data Source=/old.db"));
    EXPECT_EQ(platform::protect::ReadSecret(Stored(settings::kPassword)), QStringLiteral("old-pw"));
}
