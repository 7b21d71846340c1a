/*
 * Runs the demo database program's fill command once against a temporary PostgreSQL database and
 * photo folder, then checks the result. Some checks go through the browser's own query builders
 * and loaders; others use direct SQL on the tables. SetUpTestSuite does the slow fill and opens a
 * connection shared through g_demo. Each test's SetUp then asserts, in order, that the server was
 * ready, that the fill exited with 0 and that the connection is open, so every test reports the
 * first cause.
 */
#include "PgTestDatabase.h"

#include "browser/core/LoadRegistrations.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/image/CxImage.h"
#include "platform/oleauto/SafeArray.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::db::CADODatabase;
using platform::db::CADORecordset;
using platform::image::CxImage;

namespace {

// MonthOfRegistrationsShowsEveryKindOfRow expects exactly this many rows in the last 31 days, so
// every generated registration must fall in that window.
constexpr int kRegistrations = 500;
// The entrance terminals, whose card reads the cameras photograph.
const QString kCameraTerminals = QStringLiteral("('01', '02', '08')");

// Filled once for the whole program: generating the portraits takes a moment.
struct Demo
{
    testsupport::PgTestDatabase pg;
    QTemporaryDir photos;
    CADODatabase db;
    QString fillOutput;
    int fillExit = -1;
};
// Created in SetUpTestSuite and deleted in TearDownTestSuite; the tests use it in between.
Demo* g_demo = nullptr;

class DemoDbFill : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        g_demo = new Demo;
        // Without a server the fill is skipped, and each test's SetUp then fails with the
        // database's error.
        if (!g_demo->pg.isReady())
            return;
        QProcess fill;
        // Merged channels, so the failure message also shows what the fill wrote to standard
        // error.
        fill.setProcessChannelMode(QProcess::MergedChannels);
        fill.start(QStringLiteral(DEMO_DB_PROGRAM),
                   {QStringLiteral("fill"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("--port"), QString::number(g_demo->pg.port()), QStringLiteral("--user"),
                    QStringLiteral("postgres"), QStringLiteral("--dbname"), g_demo->pg.databaseName(),
                    QStringLiteral("--registrations"), QString::number(kRegistrations), QStringLiteral("--photos"),
                    g_demo->photos.path()});
        fill.waitForFinished(120000);
        g_demo->fillOutput = QString::fromUtf8(fill.readAll());
        // A crash counts as -1, so it can never pass for exit 0.
        g_demo->fillExit = fill.exitStatus() == QProcess::NormalExit ? fill.exitCode() : -1;
        g_demo->db.Open(g_demo->pg.connectionString());
    }
    static void TearDownTestSuite()
    {
        delete g_demo;
        g_demo = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(g_demo->pg.isReady()) << qPrintable(g_demo->pg.error());
        ASSERT_EQ(g_demo->fillExit, 0) << qPrintable(g_demo->fillOutput);
        ASSERT_TRUE(g_demo->db.IsOpen()) << qPrintable(g_demo->db.GetLastError());
    }

    static browser::RowStore loadMonth()
    {
        const QDate today = QDate::currentDate();
        // The window runs from midnight 31 days ago to 23:59 today. Dates and times are passed
        // separately, with each time set on 1899-12-30, the zero day of OLE dates.
        const QDate first = today.addDays(-31);
        const QString query =
            browser::BuildRegistrationQuery(browser::COleDateTime(first.year(), first.month(), first.day(), 0, 0, 0),
                                            browser::COleDateTime(1899, 12, 30, 0, 0, 0),
                                            browser::COleDateTime(today.year(), today.month(), today.day(), 0, 0, 0),
                                            browser::COleDateTime(1899, 12, 30, 23, 59, 0), browser::FilterChoices());
        browser::RowStore rows;
        // The text given here is what manual rows carry as their terminal; the count at 726 relies
        // on it.
        EXPECT_TRUE(browser::LoadRegistrations(g_demo->db, query, QStringLiteral("Ručno"), rows));
        return rows;
    }

    // The first column of every row of a query, as text.
    static QStringList column(const QString& sql, const QString& name)
    {
        QStringList values;
        CADORecordset rs(&g_demo->db);
        EXPECT_TRUE(rs.Open(sql)) << qPrintable(sql);
        while (rs.IsOpen() && !rs.IsEOF()) {
            QString value;
            rs.GetFieldValue(name, value);
            values << value;
            rs.MoveNext();
        }
        return values;
    }

    static CxImage pictureOf(CADORecordset& rs, const QString& field)
    {
        // The whole field is read as one chunk of its actual size. An empty field, or a value that
        // is not a byte array, gives CxImage(0).
        const long size = rs.GetFieldActualSize(field);
        const platform::oleauto::Variant chunk = rs.GetFieldChunk(field, size);
        if (size == 0 || !chunk.isByteArray())
            return CxImage(0);
        const QByteArray bytes = chunk.parray()->Bytes();
        return CxImage(reinterpret_cast<const platform::image::BYTE*>(bytes.constData()),
                       static_cast<platform::image::DWORD>(bytes.size()), 0);
    }
};

} // namespace

TEST_F(DemoDbFill, MonthOfRegistrationsShowsEveryKindOfRow)
{
    const browser::RowStore rows = loadMonth();
    ASSERT_EQ(rows.size(), std::size_t(kRegistrations));
    int manual = 0, withoutPerson = 0, strangers = 0, unknownCode = 0, named = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const browser::RowData& row = rows.at(i);
        // Rows come back in non-decreasing date-time order.
        if (i > 0) {
            EXPECT_LE(rows.at(i - 1).m_strDateTime, row.m_strDateTime);
        }
        manual += row.m_strTerminal == QStringLiteral("Ručno");
        withoutPerson += row.m_strName == QLatin1String("T");
        strangers += row.m_strName == QLatin1String("--") && !row.m_strCard.isEmpty();
        unknownCode += row.m_strEvent == QLatin1String("--") && row.m_strDoor == QLatin1String("--");
        // Names longer than two characters count as named, and each must have a door. More than
        // half of the 500 rows, so over 250, must be named.
        if (row.m_strName.size() > 2) {
            ++named;
            EXPECT_FALSE(row.m_strDoor.isEmpty()) << qPrintable(row.m_strTerminal);
        }
    }
    EXPECT_GT(manual, 0);
    EXPECT_GT(withoutPerson, 0);
    EXPECT_GT(strangers, 0);
    EXPECT_GT(unknownCode, 0);
    EXPECT_GT(named, kRegistrations / 2);
}

TEST_F(DemoDbFill, PeopleAndCardsHaveTheirHistory)
{
    // In SQL, '' inside a literal is one apostrophe, so this finds surnames containing one; those
    // test quoting through the whole chain.
    EXPECT_FALSE(
        column(QStringLiteral("select Prezime from Zaposleni where Prezime like '%''%'"), QStringLiteral("Prezime"))
            .isEmpty());
    // Letters with diacritics check that the text keeps its characters on the way into and out of
    // the database.
    EXPECT_FALSE(
        column(QStringLiteral("select Ime from Zaposleni where Ime || Prezime similar to '%(č|ć|đ|š|ž|Đ|Š|Ž|Č)%'"),
               QStringLiteral("Ime"))
            .isEmpty());
    // A card replaced during the month: the old one ends where the new one starts.
    EXPECT_FALSE(column(QStringLiteral("select a.IDZaposlenog from tblMediaIDHist a join tblMediaIDHist b "
                                       "on a.IDZaposlenog = b.IDZaposlenog and a.VaziDo = b.VaziOd "
                                       "where a.VaziDo > now() - interval '31 days'"),
                        QStringLiteral("IDZaposlenog"))
                     .isEmpty());
    // The warehouse door changed during the month.
    EXPECT_EQ(column(QStringLiteral("select IDVrata from tblDoorsDet where IDTerminala = '04' and IDHACT = 1"),
                     QStringLiteral("IDVrata"))
                  .size(),
              2);
    // The manual terminals must exist in the Terminal table as well as in the rows.
    const QStringList terminals =
        column(QStringLiteral("select IDTerminala from Terminal"), QStringLiteral("IDTerminala"));
    for (const char* manual : {"99", "-10", "M1", "M2"}) {
        EXPECT_TRUE(terminals.contains(QLatin1String(manual))) << manual;
    }
}

TEST_F(DemoDbFill, EveryCardReadAtACameraHasItsPhotoOnEveryDay)
{
    // A card read at a camera terminal is one with a non-blank card number; the query's other
    // clauses are added to this text.
    const QString reads =
        QStringLiteral("from tblReg r where r.IDTerminala in %1 and trim(r.IDNo) <> ''").arg(kCameraTerminals);
    // Photos are keyed by card and time cut to the minute, so each read is matched against its own
    // minute.
    const QStringList missing =
        column(QStringLiteral("select r.TerminalskoVremeRegistracije || ' ' || r.IDNo as Missing %1 and not exists "
                              "(select 1 from tblCheckPointImages c where c.CardNo = trim(r.IDNo) "
                              "and c.RegDateTime = date_trunc('minute', r.TerminalskoVremeRegistracije)) "
                              "order by r.TerminalskoVremeRegistracije")
                   .arg(reads),
               QStringLiteral("Missing"));
    // The list is sorted by time, so its last entry is the latest read without a photo.
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " reads without a photo, the latest "
                                   << qPrintable(missing.value(missing.size() - 1));
    const QStringList readDays =
        column(QStringLiteral("select count(distinct date(r.TerminalskoVremeRegistracije)) as Days %1").arg(reads),
               QStringLiteral("Days"));
    const QStringList photoDays =
        column(QStringLiteral("select count(distinct date(RegDateTime)) as Days from tblCheckPointImages"),
               QStringLiteral("Days"));
    ASSERT_EQ(readDays.size(), 1);
    ASSERT_EQ(photoDays.size(), 1);
    // At least 25 days carry reads, and photos must cover exactly as many days.
    EXPECT_GE(readDays[0].toInt(), 25) << "the month's days";
    EXPECT_EQ(photoDays[0].toInt(), readDays[0].toInt());
}

TEST_F(DemoDbFill, CheckpointPhotosAreInBothStores)
{
    const QStringList cards =
        column(QStringLiteral("select CardNo from tblCheckPointImages order by RegDateTime, CardNo"),
               QStringLiteral("CardNo"));
    const QStringList times =
        column(QStringLiteral("select RegDateTime from tblCheckPointImages order by RegDateTime, CardNo"),
               QStringLiteral("RegDateTime"));
    ASSERT_FALSE(cards.isEmpty());
    ASSERT_EQ(times.size(), cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // Taking 16 characters drops the seconds, leaving the minute both stores are keyed by.
        const QString minute = times[i].left(16); // the row's "%Y-%m-%d %H:%M"
        SCOPED_TRACE(qPrintable(cards[i] + QLatin1Char(' ') + minute));
        CxImage file(0);
        // The file store is reached through the browser's own path builder, with the folder given
        // with a trailing '/'.
        EXPECT_TRUE(
            file.Load(browser::CheckpointPhotoPath(g_demo->photos.path() + QLatin1Char('/'), minute, cards[i])));
        EXPECT_EQ(file.GetWidth(), 640u);
        EXPECT_EQ(file.GetHeight(), 480u);

        CADORecordset rs(&g_demo->db);
        // The database store must hold exactly one picture for the same card and minute.
        ASSERT_TRUE(rs.Open(browser::BuildCheckpointPhotoQuery(cards[i], minute)));
        ASSERT_EQ(rs.GetRecordCount(), 1);
        rs.MoveFirst();
        EXPECT_EQ(pictureOf(rs, QStringLiteral("Picture")).GetWidth(), 640u);
    }
}

TEST_F(DemoDbFill, EmployeePhotosAreFoundByCardAndTime)
{
    const browser::RowStore rows = loadMonth();
    int portraits = 0, queried = 0;
    // At most 60 named rows are queried, which bounds the number of queries the test makes.
    for (std::size_t i = 0; i < rows.size() && queried < 60; ++i) {
        const browser::RowData& row = rows.at(i);
        if (row.m_strName.size() <= 2)
            continue;
        ++queried;
        CADORecordset rs(&g_demo->db);
        ASSERT_TRUE(rs.Open(browser::BuildEmployeePhotoQuery(row.m_strCard, row.m_strDateTime)));
        // Each named read must match exactly one employee row for its card at its time.
        ASSERT_EQ(rs.GetRecordCount(), 1) << qPrintable(row.m_strCard + QLatin1Char(' ') + row.m_strDateTime);
        rs.MoveFirst();
        const CxImage portrait = pictureOf(rs, QStringLiteral("Photograph"));
        if (portrait.IsValid()) {
            ++portraits;
            EXPECT_EQ(portrait.GetWidth(), 188u);
            EXPECT_EQ(portrait.GetHeight(), 235u);
        }
    }
    // Some people may have no photograph, but more than half of those queried must.
    EXPECT_GT(portraits, queried / 2);
}
