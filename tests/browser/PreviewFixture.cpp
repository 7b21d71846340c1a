/*
 * Runs the shared preview fixture. Once per suite it creates a test database, fills it with
 * employees, cards, terminals, doors, registrations and snapshots, points `theApp` at it and shows
 * one MDI frame. Before each test it clears settings, resets the photo options, reopens the
 * connection if closed, builds a fresh preview template and replaces message boxes with a counter
 * that must end at zero. Helpers open a preview, select a list row and compare a picture with a
 * resource bitmap. The header's `Row` enum names the list rows these registrations give, in time
 * order.
 */
#include "PreviewFixture.h"

#include "ResourceIds.h"
#include "TestEnvironment.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "browser/PreviewTemplate.h"
#include "browser/controls/CStaticPic.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CListCtrl.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPainter>

namespace browsertest {

using platform::oleauto::COleDateTime;

QImage PreviewTest::MakePhoto(QColor color)
{
    // A 640x480 diagonal gradient from the colour to a much darker one, with a white ellipse, so
    // photos of different colours decode to clearly different images.
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 480);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, color.darker(300));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawEllipse(220, 100, 200, 260);
    return image;
}

QByteArray PreviewTest::Jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at quality 85; these bytes go into the photo columns, and the preview must decode them.
    image.save(&buffer, "JPG", 85);
    return bytes;
}

namespace {

QString Hex(const QByteArray& bytes)
{
    // Renders bytes as a `decode('...', 'hex')` expression, so binary data can sit inline in an
    // insert without escaping.
    return QStringLiteral("decode('%1', 'hex')").arg(QString::fromLatin1(bytes.toHex()));
}

} // namespace

void PreviewTest::FillDatabase()
{
    const QByteArray anaPhoto = Jpeg(MakePhoto(Qt::blue));
    const QByteArray snapshot = Jpeg(MakePhoto(Qt::darkGreen));
    // The explicit length 15 counts the two control bytes plus the 13 text characters; the bytes
    // are not an image.
    const QByteArray garbage("\x01\x02not a picture", 15);
    // Doubled single quotes are SQL escapes, so Petar's surname and one card number carry a
    // literal apostrophe. Null photos, cards and events, terminal ids differing only by case, and
    // a card padded with spaces give the preview its unusual rows.
    const QString statements[] = {
        "insert into Sektor values (1, 'Prodaja')",
        "insert into Zaposleni values (1, 'Ana', 'Kovač', 1, " + Hex(anaPhoto) + ")",
        "insert into Zaposleni values (2, 'Petar', 'O''Brien', 1, " + Hex(garbage) + ")",
        "insert into Zaposleni values (3, 'Mira', null, 1, null)",
        "insert into Zaposleni values (4, 'Nada', 'Ilić', 1, " + Hex("Picture") + ")",
        // 6 leading characters, the card's 8, 2 trailing.
        "insert into tblMediaIDHist (IDNo, IDZaposlenog, VaziOd, VaziDo) values "
        "('AAAAAA00001111ZZ', 1, '2024-01-01', null), ('AAAAAA12''45678ZZ', 2, '2024-01-01', null), "
        "('AAAAAA00003333ZZ', 3, '2024-01-01', null), ('AAAAAA00004444ZZ', 4, '2024-01-01', null), "
        "('AAAAAA00005555ZZ', 1, '2023-01-01', '2024-03-07 13:00')",
        "insert into LogickaAktivnost values (1, 'Ulaz'), (2, 'Izlaz')",
        "insert into Terminal values ('01', 'Glavni ulaz'), ('99', 'Ručni unos'), ('M1', 'Mobilni'), "
        "('m1', 'Mali'), ('199', 'Rampa'), ('-10', 'Portir')",
        "insert into tblDoors values (1, 'Glavna vrata'), (2, 'Nova vrata')",
        "insert into tblDoorsDet values ('01', 1, '2024-01-01', 1), ('01', 1, '2024-03-07 08:00', 2)",
        "insert into tblReg (TerminalskoVremeRegistracije, IDNo, IDHACT, IDLogickeAktivnosti, IDTerminala) values "
        "('2024-03-06 23:59:59', '00001111', 1, 1, '01'), "
        "('2024-03-07 00:00:00', '00001111', 1, 1, '01'), "
        "('2024-03-07 08:05:10', '12''45678', 1, 1, '01'), "
        "('2024-03-07 09:00:00', null, 15, null, '99'), "
        "('2024-03-07 10:00:00', '99990000', 1, 2, 'M1'), "
        "('2024-03-07 11:00:00', '00003333', null, 1, 'm1'), "
        "('2024-03-07 12:00:00', '00004444', 2, 2, '199'), "
        "('2024-03-07 13:00:00', '00005555', 1, 1, '-10'), "
        "('2024-03-07 14:00:00', null, null, null, null), "
        "('2024-03-07 23:59:00', ' 00001111 ', 1, 1, '01'), "
        "('2024-03-07 23:59:30', '00001111', 1, 1, '01'), "
        "('2024-03-08 00:00:00', '00001111', 1, 1, '01')",
        "insert into tblCheckPointImages values ('00001111', '2024-03-07 00:00', " + Hex(snapshot)
            + "), "
              "('12''45678', '2024-03-07 08:05', "
            + Hex(garbage)
            + "), "
              "('99990000', '2024-03-07 10:00', ''::bytea), ('00004444', '2024-03-07 12:00', null)",
    };
    // Stops at the first failing statement and prints the database error. `ASSERT` returns only
    // from this function, so the suite setup continues.
    for (const QString& sql : statements)
        ASSERT_TRUE(s_db->execute(sql)) << qPrintable(s_db->error());
}

void PreviewTest::SetUpTestSuite()
{
    s_db = new testsupport::PgTestDatabase;
    // An `ASSERT` here leaves `SetUpTestSuite` early without a frame; each test's `SetUp` then
    // fails on its own `isReady` check.
    ASSERT_TRUE(s_db->isReady()) << qPrintable(s_db->error());
    FillDatabase();

    // Application-wide values the previews read: the settings key, the bitmap id, the bold font
    // and the connection string.
    theApp.SetRegistryKey(QLatin1String(settings::kRegistryKey));
    g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
    theApp.m_fontMenuBold = QApplication::font("QMenu");
    theApp.m_fontMenuBold.setWeight(QFont::Bold);
    theApp.m_strConnection = s_db->connectionString();

    s_frame = new platform::framework::CMDIFrameWnd;
    s_frame->resize(1200, 800);
    theApp.m_pMainWnd = s_frame;
    s_frame->show();
}

void PreviewTest::TearDownTestSuite()
{
    // Clears `m_pMainWnd` with the frame it pointed to, and closes the application's connection
    // before the test database object is destroyed.
    delete s_frame;
    s_frame = nullptr;
    theApp.m_pMainWnd = nullptr;
    theApp.m_db.Close();
    delete s_db;
    s_db = nullptr;
}

void PreviewTest::SetUp()
{
    ASSERT_TRUE(s_db && s_db->isReady());
    // Each test starts from empty settings and the same photo options, with photos in its own
    // temporary folder, ending in a slash.
    testsupport::TestEnvironment::instance()->clearSettings();
    theApp.m_nDatabaseType = 0;
    theApp.m_nPhotoStorage = 1;
    theApp.m_bImagePath = false;
    ASSERT_TRUE(m_photos.isValid());
    theApp.m_strPhotoFolder = m_photos.path() + QLatin1Char('/');
    // One connection serves all tests; it is reopened only when closed.
    if (!theApp.m_db.IsOpen()) {
        ASSERT_TRUE(theApp.m_db.Open(theApp.m_strConnection));
    }
    m_template.reset(browser::CreatePreviewTemplate());
    m_template->SetMDIFrame(s_frame);
    // Counts message boxes and answers each with `IDOK`; `TearDown` requires the count to be zero.
    platform::framework::SetMessageBoxForTesting([this](const QString&, unsigned) {
        ++m_messageBoxes;
        return platform::framework::IDOK;
    });
}

void PreviewTest::TearDown()
{
    // The hook is removed first, so boxes raised while the previews close are not counted.
    platform::framework::SetMessageBoxForTesting({});
    m_template.reset(); // closes its previews
    EXPECT_EQ(m_messageBoxes, 0);
}

void PreviewTest::SaveFixtureRange()
{
    const QString section = QLatin1String(settings::kSection);
    // Dates carry midnight; the time values sit on 1899-12-30, day zero of the OLE date, so they
    // hold only a time of day, 00:00 and 23:59.
    theApp.WriteProfileBinary(section, settings::kDateFrom, COleDateTime(2024, 3, 7, 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kDateTo, COleDateTime(2024, 3, 7, 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kTimeFrom, COleDateTime(1899, 12, 30, 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kTimeTo, COleDateTime(1899, 12, 30, 23, 59, 0).toBytes());
}

browser::C_PreviewForm* PreviewTest::OpenPreview()
{
    platform::framework::CDocument* doc = m_template->OpenDocumentFile();
    // Returns null when no document or view was created; processing events first lets posted
    // events reach the new form.
    if (!doc || doc->GetViews().isEmpty())
        return nullptr;
    QApplication::processEvents();
    return qobject_cast<browser::C_PreviewForm*>(doc->GetViews().first());
}

void PreviewTest::Select(browser::C_PreviewForm* form, int item)
{
    // State and mask are both `LVIS_SELECTED`, so only the selection bit is touched.
    form->m_list->SetItemState(item, platform::framework::LVIS_SELECTED, platform::framework::LVIS_SELECTED);
}

bool PreviewTest::ShowsBitmap(const browser::CStaticPic* picture, int bitmapId)
{
    // False when the resource bitmap is missing or the picture holds no valid image. Both images
    // are converted to RGB32 so that only their pixels decide.
    const QImage expected = platform::resources::ResourceModule::current().bitmap(bitmapId);
    if (expected.isNull() || !picture->m_img.IsValid())
        return false;
    return picture->m_img.Image().convertToFormat(QImage::Format_RGB32)
           == expected.convertToFormat(QImage::Format_RGB32);
}

} // namespace browsertest
