/*
 * Builds a SQLite file holding two people, each with a card and a solid-color PNG, and opens it
 * through CADODatabase. It then calls browser::LoadEmployeePhoto with a fresh recordset per case.
 * The return value is 0 when the image was filled, else a placeholder bitmap id.
 */
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/SelectionPhotos.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"

#include "SqliteFile.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using browser::EmployeePhotoSource;
using browser::RowData;
using platform::db::CADODatabase;
using platform::db::CADORecordset;

namespace {

// The employee photo of the second database mode, from the user's query filtered by the card.
TEST(UserDatabasePhoto, TheCardFilterFindsThePersonOrShowsNoPhoto)
{
    g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
    // Silences database errors, which the failing cases are expected to raise.
    CADODatabase::SetErrorReporter([](const QString&) {});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.db"));
    ASSERT_TRUE(testsupport::FillSqlite(file, [](QSqlDatabase& fill) {
        QSqlQuery q(fill);
        ASSERT_TRUE(q.exec(QStringLiteral("create table \"Osobe\" (\"Media ID\" text, Kartica text, Slika blob)")));
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into \"Osobe\" values (?, ?, ?)")));
        // Both the media ID and card columns hold the card; the second person's photo is blue.
        for (const auto& [card, color] : {std::pair{"11111111", Qt::red}, std::pair{"22222222", Qt::blue}}) {
            q.addBindValue(QString::fromLatin1(card));
            q.addBindValue(QString::fromLatin1(card));
            q.addBindValue(testsupport::SolidPng(color));
            ASSERT_TRUE(q.exec());
        }
    }));
    CADODatabase db;
    ASSERT_TRUE(db.Open(testsupport::SqliteConnection(file)));

    struct Case
    {
        const char* name;
        const char* mediaIdField;
        const char* card;
        int placeholder; // 0: the photo
    };
    const Case cases[] = {
        {"the second person", "Kartica", "22222222", 0},
        {"no such card", "Kartica", "33333333", ids::IDB_UNKNOWN_PERSON},
        {"a quote in the card", "Kartica", "2222'2222", ids::IDB_UNKNOWN_PERSON},
        {"a card column with a blank, which the filter cannot read", "Media ID", "22222222", ids::IDB_NOPHOTO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmployeePhotoSource source;
        // Type 1 runs userSql and filters its rows by the card in mediaIdField.
        source.databaseType = 1;
        source.userSql = QStringLiteral("select * from \"Osobe\"");
        source.mediaIdField = QString::fromLatin1(c.mediaIdField);
        source.photoField = QStringLiteral("Slika");
        RowData row;
        row.m_strCard = QString::fromLatin1(c.card);
        row.m_strEvent = QStringLiteral("1");
        platform::image::CxImage image;
        CADORecordset rs(&db);
        EXPECT_EQ(browser::LoadEmployeePhoto(rs, row, source, image), c.placeholder);
        if (c.placeholder == 0) {
            // Blue shows that the filter picked the second person, not the first row.
            EXPECT_EQ(image.Image().pixelColor(1, 1), QColor(Qt::blue));
        }
    }
    // Restores the default reporter for later tests.
    CADODatabase::SetErrorReporter({});
}

} // namespace
