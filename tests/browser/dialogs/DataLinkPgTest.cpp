/*
 * Runs the data link dialog's connection test against a live PostgreSQL test database, changing
 * one field of a working connection string per case. Each case catches the single message box the
 * test shows. It then checks the box's icon, its opening words, and that the typed password never
 * appears in it.
 */
#include "PgTestDatabase.h"

#include "browser/dialogs/DataLinkDialog.h"
#include "platform/framework/MessageBox.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace browser;
using Field = DataLinkDialog::Field;
using namespace platform::framework;

namespace {

TEST(DataLinkPg, TestConnectionSaysWhetherTheServerAcceptedIt)
{
    testsupport::PgTestDatabase pg;
    // Without a reachable server the test stops here and shows the reason the test database gives.
    ASSERT_TRUE(pg.isReady()) << pg.error().toStdString();

    struct Case
    {
        const char* name;
        Field field;
        QString value;
        bool opens;
    };
    // Only the first case keeps a server the test database accepts; the other two point at a
    // database or a port that refuse the connection.
    const Case cases[] = {
        {"as given", Field::Server, QStringLiteral("127.0.0.1"), true},
        {"unknown database", Field::Database, QStringLiteral("no_such_database_here"), false},
        {"closed port", Field::Port, QStringLiteral("1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataLinkDialog dlg;
        dlg.SetConnectionString(pg.connectionString());
        dlg.FieldEdit(c.field)->setText(c.value);
        dlg.FieldEdit(Field::Password)->setText(QStringLiteral("Tajna-123"));
        QStringList messages;
        unsigned type = 0;
        SetMessageBoxForTesting([&](const QString& text, unsigned t) {
            messages << text;
            type = t;
            return IDOK;
        });
        EXPECT_EQ(dlg.TestConnection(), c.opens);
        // The hook is removed before the assertions, so a failing ASSERT cannot leave it pointing
        // at this pass's locals.
        SetMessageBoxForTesting({});
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(type, MB_OK | (c.opens ? MB_ICONINFORMATION : MB_ICONERROR));
        EXPECT_EQ(messages.first().startsWith(QStringLiteral("Test connection succeeded")), c.opens)
            << messages.first().toStdString();
        // The password was set in its field, yet no message may echo it back.
        EXPECT_FALSE(messages.first().contains(QStringLiteral("Tajna-123")));
    }
}

} // namespace
