/*
 * Checks how the data link dialog splits a connection string into the fields of its provider and
 * joins them back. It also covers how the data source locator and the database dialog use the link
 * dialog, and what the ODBC catalog lists. A global environment writes ODBC driver and data source
 * ini files into a temporary folder and points the driver manager at them before any test runs.
 * Tests drive the dialog through its field edits and replace the modal prompt and the message
 * boxes with hooks, which the fixture removes after each test.
 */
#include "ModalRunner.h"
#include "browser/dialogs/CD_Database.h"
#include "browser/dialogs/CDataSourceLocator.h"
#include "browser/dialogs/DataLinkDialog.h"
#include "platform/db/OdbcCatalog.h"

#include "ResourceIds.h"
#include "platform/framework/MessageBox.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace browser;
using Field = DataLinkDialog::Field;
using platform::db::OdbcCatalog;
using namespace platform::framework;

namespace {

// The driver manager reads its ini files once per process, at its first use: the program's own files
// are in place before any test runs.
class OdbcFiles final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The folder is held until TearDown, so the ini files stay on disk for the whole run.
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        QFile drivers(m_dir->filePath(QStringLiteral("odbcinst.ini")));
        ASSERT_TRUE(drivers.open(QIODevice::WriteOnly));
        // The driver library is never loaded; only the names the catalog lists are checked.
        drivers.write("[Quorvanel Test Driver]\nDescription=test\nDriver=/nonexistent/libtest.so\n");
        drivers.close();
        QFile sources(m_dir->filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(sources.open(QIODevice::WriteOnly));
        sources.write("[HolmbrakTest]\nDriver=Quorvanel Test Driver\nServername=localhost\n");
        sources.close();
        // ODBCSYSINI names the folder that holds odbcinst.ini, and ODBCINI names the user data
        // source file.
        qputenv("ODBCSYSINI", m_dir->path().toLocal8Bit());
        qputenv("ODBCINI", sources.fileName().toLocal8Bit());
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Registered during static initialization; gtest takes ownership of the environment and runs its
// SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const g_odbcFiles = ::testing::AddGlobalTestEnvironment(new OdbcFiles);

class DataLink : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CDataSourceLocator::SetPromptForTesting({});
        SetMessageBoxForTesting({});
    }
};

TEST_F(DataLink, APostgreSqlStringGoesIntoTheFieldsAndComesBackUnchanged)
{
    // The password is braced because it holds a semicolon. Inside braces a doubled closing brace
    // stands for one, so the field must read se;cr};et.
    const QString text = QStringLiteral(
        "Provider=PostgreSQL;Server=db.local;Port=5433;Database=holmbrak;User ID=operater;Password={se;cr}};et};"
        "sslmode=require");
    DataLinkDialog dlg;
    dlg.SetConnectionString(text);
    EXPECT_EQ(dlg.CurrentProvider(), DataLinkFields::PostgreSQL);
    EXPECT_EQ(dlg.Tabs()->currentIndex(), DataLinkDialog::ConnectionPage);
    EXPECT_EQ(dlg.FieldEdit(Field::Server)->text(), QStringLiteral("db.local"));
    EXPECT_EQ(dlg.FieldEdit(Field::Port)->text(), QStringLiteral("5433"));
    EXPECT_EQ(dlg.FieldEdit(Field::Database)->text(), QStringLiteral("holmbrak"));
    EXPECT_EQ(dlg.FieldEdit(Field::UserName)->text(), QStringLiteral("operater"));
    EXPECT_EQ(dlg.FieldEdit(Field::Password)->text(), QStringLiteral("se;cr};et"));
    EXPECT_EQ(dlg.FieldEdit(Field::Password)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dlg.IsFieldShown(Field::DatabaseFile));
    // The sslmode pair has no field in the dialog, yet it must survive the round trip in its
    // place.
    EXPECT_EQ(dlg.GetConnectionString(), text);

    // A changed field changes its pair only; an emptied one drops it.
    dlg.FieldEdit(Field::Port)->setText(QStringLiteral("6000"));
    // Clearing the user name removes its whole "User ID=" pair rather than leaving an empty value.
    dlg.FieldEdit(Field::UserName)->clear();
    EXPECT_EQ(dlg.GetConnectionString(),
              QStringLiteral("Provider=PostgreSQL;Server=db.local;Port=6000;Database=holmbrak;Password={se;cr}};et};"
                             "sslmode=require"));
}

TEST_F(DataLink, OtherProvidersRoundTripThroughTheirOwnFields)
{
    struct Case
    {
        const char* text;
        DataLinkFields::Provider provider;
        Field field;
        const char* value;
    };
    // The ODBC driver string has no Provider key: the Driver key alone selects ODBC, and the
    // braces around the driver name are not part of the field.
    const Case cases[] = {
        {"Provider=SQLite;Data Source=/var/lib/holmbrak.db", DataLinkFields::SQLite, Field::DatabaseFile,
         "/var/lib/holmbrak.db"},
        {"Driver={PostgreSQL Unicode};Server=h;Database=d;UID=u;PWD=p", DataLinkFields::ODBC, Field::Driver,
         "PostgreSQL Unicode"},
        {"Provider=ODBC;DSN=Holmbrak;UID=u", DataLinkFields::ODBC, Field::DataSourceName, "Holmbrak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataLinkDialog dlg;
        dlg.SetConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(dlg.CurrentProvider(), c.provider);
        EXPECT_TRUE(dlg.IsFieldShown(c.field));
        EXPECT_EQ(dlg.FieldEdit(c.field)->text(), QString::fromUtf8(c.value));
        EXPECT_EQ(dlg.GetConnectionString(), QString::fromUtf8(c.text));
    }
}

TEST_F(DataLink, AnUnknownOrUnreadableStringIsKeptAndItsTestFails)
{
    // One string names a provider the dialog does not know, the other has no key=value pairs at
    // all; both are kept word for word.
    for (const char* text : {"Provider=MSDAORA;Data Source=ora;User ID=scott", "this is no connection string"}) {
        SCOPED_TRACE(text);
        DataLinkDialog dlg;
        dlg.SetConnectionString(QString::fromUtf8(text));
        EXPECT_EQ(dlg.CurrentProvider(), DataLinkFields::Unknown);
        EXPECT_EQ(dlg.GetConnectionString(), QString::fromUtf8(text));

        QStringList messages;
        unsigned type = 0;
        SetMessageBoxForTesting([&](const QString& message, unsigned t) {
            messages << message;
            type = t;
            return IDOK;
        });
        // An unknown provider fails the test with a single error box.
        EXPECT_FALSE(dlg.TestConnection());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Test connection failed")))
            << messages.first().toStdString();
        EXPECT_EQ(type, MB_OK | MB_ICONERROR);

        // Choosing a provider starts a string of its own.
        dlg.SetProvider(DataLinkFields::SQLite);
        dlg.FieldEdit(Field::DatabaseFile)->setText(QStringLiteral("/tmp/a.db"));
        EXPECT_EQ(dlg.GetConnectionString(), QStringLiteral("Provider=SQLite;Data Source=/tmp/a.db"));
    }
}

TEST_F(DataLink, TheLocatorReportsWhatTheOperatorAccepted)
{
    // New source: starts on the provider page, gives the built string; cancel empties it.
    {
        CDataSourceLocator locator;
        CDataSourceLocator::SetPromptForTesting([](DataLinkDialog& dlg) {
            EXPECT_EQ(dlg.Tabs()->currentIndex(), DataLinkDialog::ProviderPage);
            dlg.SetProvider(DataLinkFields::ODBC);
            dlg.FieldEdit(Field::DataSourceName)->setText(QStringLiteral("Holmbrak"));
            dlg.FieldEdit(Field::Server)->clear();
            return true;
        });
        // PromptNew begins on the provider page. The hook chooses ODBC and clears Server, so only
        // the data source name pair is built.
        ASSERT_TRUE(locator.PromptNew());
        EXPECT_EQ(locator.GetConnectionString(), QStringLiteral("Provider=ODBC;DSN=Holmbrak"));

        CDataSourceLocator::SetPromptForTesting([](DataLinkDialog&) { return false; });
        // A cancelled new prompt leaves the locator with an empty string.
        EXPECT_FALSE(locator.PromptNew());
        EXPECT_EQ(locator.GetConnectionString(), QString());
    }
    // Edit: a cancel leaves the string of the last accepted prompt.
    {
        CDataSourceLocator locator;
        CDataSourceLocator::SetPromptForTesting([](DataLinkDialog& dlg) {
            dlg.FieldEdit(Field::Database)->setText(QStringLiteral("arhiva"));
            return true;
        });
        ASSERT_TRUE(locator.PromptEdit(QStringLiteral("Provider=PostgreSQL;Server=h;Database=holmbrak")));
        const QString accepted = QStringLiteral("Provider=PostgreSQL;Server=h;Database=arhiva");
        EXPECT_EQ(locator.GetConnectionString(), accepted);
        CDataSourceLocator::SetPromptForTesting([](DataLinkDialog&) { return false; });
        // A cancelled edit keeps the string accepted by the previous prompt, not the one just
        // offered.
        EXPECT_FALSE(locator.PromptEdit(QStringLiteral("Provider=SQLite;Data Source=x")));
        EXPECT_EQ(locator.GetConnectionString(), accepted);
    }
}

TEST_F(DataLink, TheDatabaseDialogAlwaysAsksForANewSource)
{
    CD_Database dlg;
    dlg.m_strConnection = QStringLiteral("Provider=PostgreSQL;Server=h;Database=holmbrak");
    int tab = -1;
    // The hook records which page the prompt opened on, even though the dialog already holds a
    // connection.
    CDataSourceLocator::SetPromptForTesting([&](DataLinkDialog& link) {
        tab = link.Tabs()->currentIndex();
        link.SetProvider(DataLinkFields::SQLite);
        link.FieldEdit(Field::DatabaseFile)->setText(QStringLiteral("/tmp/n.db"));
        return true;
    });
    QString shown;
    // The modify button runs the locator prompt, and the edit shows the accepted string before OK
    // closes the dialog.
    testsupport::RunModal(dlg, [&] {
        qobject_cast<QAbstractButton*>(dlg.GetDlgItem(ids::IDC_DB_MODIFY))->click();
        shown = dlg.DlgItem<QPlainTextEdit>(ids::IDC_DB_CONNECTION)->toPlainText();
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(tab, DataLinkDialog::ProviderPage);
    EXPECT_EQ(shown, QStringLiteral("Provider=SQLite;Data Source=/tmp/n.db"));
    // OK stores the shown text as the dialog's connection.
    EXPECT_EQ(dlg.m_strConnection, shown);
}

TEST(OdbcCatalog, ListsTheDriversAndDataSourcesOfTheDriverManager)
{
    // The catalog reads the ini files the global environment set up; on failure the message lists
    // what it found instead.
    EXPECT_TRUE(OdbcCatalog::Drivers().contains(QStringLiteral("Quorvanel Test Driver")))
        << OdbcCatalog::Drivers().join(u'|').toStdString();
    EXPECT_TRUE(OdbcCatalog::DataSources().contains(QStringLiteral("HolmbrakTest")))
        << OdbcCatalog::DataSources().join(u'|').toStdString();
}

} // namespace
