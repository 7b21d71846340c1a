/*
 * Drives the preview form against the fixture's database in one pattern. SaveFixtureRange stores
 * the range the rows fall in, and OpenPreview opens a form. OnRefresh runs the query that fills
 * the virtual list and m_rows, and Select picks a row so the labels, the two CStaticPic pictures
 * and the camera combo fill in. The tests also change theApp's photo settings and the Fotografija
 * column of employee 3; each such column change is undone by a scope guard, because the other
 * tests expect that employee with no photo. Beyond normal rows, they feed out-of-range display
 * requests, undecodable or oversized pictures, FIFOs, devices and folders at photo paths, and a
 * lost or closed connection.
 */
#include "PreviewFixture.h"
#include "QtPrinters.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/controls/CStaticPic.h"
#include "platform/framework/CListCtrl.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace browsertest {
namespace {

using browser::C_PreviewForm;

// One expected list row: the row's index and the texts of the five columns, in column order.
struct ListCase
{
    Row row;
    const char* time;
    const char* name;
    const char* card;
    const char* event;
    const char* terminal;
};

// Opening runs no query. One refresh lists every fixture row, and each column shows its text after
// the row rules, such as "--" for an unknown name or event and the manual terminal text.
TEST_F(PreviewTest, RefreshListsTheRangeInTimeOrderWithEveryText)
{
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->m_list->GetItemCount(), 0); // no query at open
    // The list is virtual, so its item count and the size of m_rows must match after a refresh.
    form->OnRefresh();
    ASSERT_EQ(form->m_list->GetItemCount(), RowCount);
    ASSERT_EQ(form->m_rows.size(), std::size_t(RowCount));

    // Cases are in the rows' time order; the first and last sit at 00:00 and 23:59, so both ends
    // of the saved range are included.
    const ListCase cases[] = {
        {Ana, "2024-03-07 00:00", "Ana Kovač", "00001111", "1", "01"},
        {Petar, "2024-03-07 08:05", "Petar O'Brien", "12'45678", "1", "01"},
        {Sensor, "2024-03-07 09:00", "T", "", "15", "Ručno"},
        {Stranger, "2024-03-07 10:00", "--", "99990000", "1", "Ručno"},
        {Mira, "2024-03-07 11:00", "Mira ", "00003333", "--", "m1"},
        {Nada, "2024-03-07 12:00", "Nada Ilić", "00004444", "2", "199"},
        {Expired, "2024-03-07 13:00", "--", "00005555", "1", "Ručno"},
        {NoData, "2024-03-07 14:00", "--", "", "--", ""},
        {AnaLate, "2024-03-07 23:59", "Ana Kovač", "00001111", "1", "01"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.time);
        // Texts are converted from UTF-8 because names and the manual terminal text carry
        // non-ASCII letters.
        const QString expected[] = {QString::fromUtf8(c.time), QString::fromUtf8(c.name), QString::fromUtf8(c.card),
                                    QString::fromUtf8(c.event), QString::fromUtf8(c.terminal)};
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(form->m_list->GetItemText(c.row, column), expected[column]) << "column " << column;
    }
    // Doors follow the door history; no code gives "--".
    EXPECT_EQ(form->m_rows.at(Ana).m_strDoor, "Glavna vrata");
    // Same terminal and event as the row above but later in the day, so the query's door history
    // picks a later entry with another door.
    EXPECT_EQ(form->m_rows.at(Petar).m_strDoor, "Nova vrata");
    EXPECT_EQ(form->m_rows.at(Mira).m_strDoor, "--");
    EXPECT_EQ(form->m_rows.at(Sensor).m_strDoor, "");
}

// Display requests for items outside the rows must leave the buffer untouched. A short buffer gets
// a cut and terminated text, and a column past the fifth gives no text.
TEST_F(PreviewTest, DisplayTextRequestsOutsideTheRowsOrBufferAreSafe)
{
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();

    QChar buffer[8];
    // Below zero, one past the last row, and far beyond it.
    for (int item : {-1, int(RowCount), 1000}) {
        SCOPED_TRACE(item);
        // A marker, so the check can tell that nothing was written.
        buffer[0] = QChar('x');
        // Asks for column 1, the name, into the eight-character buffer.
        platform::framework::NMLVDISPINFO info{platform::framework::LVIF_TEXT, item, 1, buffer, 8};
        long result = 1;
        form->OnGetDispInfoList(&info, &result);
        EXPECT_EQ(buffer[0], QChar('x'));
    }
    // A six-character buffer holds five characters and the terminating zero, so a 13-character
    // name comes back as its first 5.
    platform::framework::NMLVDISPINFO cut{platform::framework::LVIF_TEXT, Petar, 1, buffer, 6};
    long result = 1;
    form->OnGetDispInfoList(&cut, &result);
    EXPECT_EQ(QString(buffer, 5), "Petar");
    EXPECT_EQ(buffer[5], QChar(0));
    // The handler writes 0 into the result when it has answered the request.
    EXPECT_EQ(result, 0);
    // Column 5 is one past the last column, so the list gives an empty string.
    EXPECT_EQ(form->m_list->GetItemText(Ana, 5), QString());
}

// The detail labels start blank and both pictures show placeholders; a selection then fills them
// from the row. The loop checks which picture each row yields.
TEST_F(PreviewTest, SelectionFillsLabelsAndBothPhotosFromTheDatabase)
{
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    // At open: blank labels and the two placeholders.
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_NAME), "");
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_DATETIME), "");
    EXPECT_TRUE(ShowsBitmap(form->m_picEmployee, ids::IDB_NOPHOTO));
    EXPECT_TRUE(ShowsBitmap(form->m_picSnapshot, ids::IDB_NOSNAPSHOT));
    form->OnRefresh();

    Select(form, Petar);
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_NAME), "Petar O'Brien");
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_MEDIAID), "12'45678");
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_DATETIME), "2024-03-07 08:05");
    // The event and terminal labels join the code and its description with a space.
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_EVENT), "1 Ulaz");
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_TERMINAL), "01 Glavni ulaz");
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_DOOR), "Nova vrata");

    struct PhotoCase
    {
        Row row;
        int snapshot; // bitmap id, 0 a decoded photo, -1 an empty picture
        // Coded like snapshot, for the employee picture.
        int employee;
    };
    // A 0 case checks the decoded photo's 640 by 480 size. A -1 case needs an invalid image, which
    // shows that undecodable bytes do not fall back to a placeholder bitmap.
    const PhotoCase cases[] = {
        {Ana, 0, 0},
        {Petar, -1, -1}, // bytes that do not decode: empty pictures, not placeholders
        {Sensor, ids::IDB_NOSNAPSHOT, ids::IDB_TERMINAL},
        {Stranger, ids::IDB_NOSNAPSHOT, ids::IDB_UNKNOWN_PERSON}, // empty "Picture"
        {Mira, ids::IDB_NOSNAPSHOT, ids::IDB_NOPHOTO},            // no photo row; NULL photo
        {Nada, ids::IDB_NOSNAPSHOT, -1},                          // NULL "Picture"; text bytes
        {Expired, ids::IDB_NOSNAPSHOT, ids::IDB_UNKNOWN_PERSON},  // assignment ended at 13:00
    };
    for (const PhotoCase& c : cases) {
        SCOPED_TRACE(int(c.row));
        Select(form, c.row);
        const std::pair<browser::CStaticPic*, int> pictures[] = {{form->m_picSnapshot, c.snapshot},
                                                                 {form->m_picEmployee, c.employee}};
        for (const auto& [picture, expected] : pictures) {
            // A positive value is a bitmap resource id that the picture must show.
            if (expected > 0) {
                EXPECT_TRUE(ShowsBitmap(picture, expected)) << "bitmap " << expected;
            } else if (expected == 0) {
                ASSERT_TRUE(picture->m_img.IsValid());
                EXPECT_EQ(picture->m_img.GetWidth(), 640u);
                EXPECT_EQ(picture->m_img.GetHeight(), 480u);
            } else {
                EXPECT_FALSE(picture->m_img.IsValid());
            }
        }
    }
    // A refresh keeps the details of the last selection.
    form->OnRefresh();
    // The loop's last selection was Expired, so the labels and picture still show that row's
    // unknown person.
    EXPECT_EQ(form->GetDlgItemText(ids::IDC_LBL_NAME), "--");
    EXPECT_TRUE(ShowsBitmap(form->m_picEmployee, ids::IDB_UNKNOWN_PERSON));
}

// A selection passes the row's terminal and event texts to the shell's camerasForRegistration
// function and lists what it returns. Without that function the combo stays empty and disabled.
TEST_F(PreviewTest, SelectionListsTheCamerasTheShellGivesForItsTerminalAndEvent)
{
    QStringList asked;
    ShellFeatures features;
    // Records each call as "terminal|event" and offers two cameras only for events whose text
    // starts with "1 ".
    features.camerasForRegistration = [&asked](const QString& terminal, const QString& event) {
        asked << terminal + QLatin1Char('|') + event;
        return event.startsWith(QLatin1String("1 ")) ? QStringList{QStringLiteral("Ulaz"), QStringLiteral("Dvor")}
                                                     : QStringList();
    };
    // SetFeatures returns the features it replaces; the guard puts them back so later tests see
    // the usual shell.
    const ShellFeatures before = C_QuorvanelApp::SetFeatures(std::move(features));
    const auto restore = qScopeGuard([&] { C_QuorvanelApp::SetFeatures(before); });
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    auto* combo = qobject_cast<QComboBox*>(form->GetDlgItem(ids::IDC_COMBO_CAMERA));
    ASSERT_TRUE(combo);

    Select(form, Petar);
    ASSERT_FALSE(asked.isEmpty());
    // The arguments are the label texts, code plus description, not the bare codes.
    EXPECT_EQ(asked.last(), QStringLiteral("01 Glavni ulaz|1 Ulaz"));
    // The list sorts its names; the first one is chosen.
    EXPECT_EQ(combo->count(), 2);
    // Dvor is returned second but sorts first, so it is the chosen camera.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dvor"));
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(form->GetDlgItem(ids::IDC_SHOW)->isEnabled());

    // Without the cameras nothing is offered.
    C_QuorvanelApp::SetFeatures({});
    // Ana's row has the same event code as Petar's, so only the missing function explains the
    // empty list.
    Select(form, Ana);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(combo->isEnabled());
}

// With folder storage the checkpoint photo is read from a file named by the row's time and card.
// With m_bImagePath, the employee's Fotografija holds a file path whose image is loaded.
TEST_F(PreviewTest, FolderStoreAndImagePathLoadFiles)
{
    SaveFixtureRange();
    theApp.m_nPhotoStorage = 0;
    const QString day = m_photos.path() + "/2024-03-07";
    ASSERT_TRUE(QDir().mkpath(day));
    const QImage snapshot = MakePhoto(Qt::darkRed).scaled(320, 240);
    // The name follows CheckpointPhotoPath: a day folder, then the date and time with seconds 00,
    // then the card.
    ASSERT_TRUE(snapshot.save(day + "/20240307-080500-12'45678.jpg", "JPG"));
    const QString portrait = m_photos.path() + "/mira.jpg";
    ASSERT_TRUE(MakePhoto(Qt::gray).scaled(300, 400).save(portrait, "JPG"));
    // convert_to stores the path's UTF-8 bytes in Fotografija, which is read back as a path once
    // m_bImagePath is set.
    ASSERT_TRUE(s_db->execute(QStringLiteral("update Zaposleni set Fotografija = convert_to('%1', 'UTF8') "
                                             "where IDZaposlenog = 3")
                                  .arg(portrait)));
    // The other tests expect Mira without a photo, whatever happens below.
    const auto restore =
        qScopeGuard([] { s_db->execute("update Zaposleni set Fotografija = null where IDZaposlenog = 3"); });

    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    Select(form, Petar);
    // The 320 width shows the picture came from the file, not from the database.
    ASSERT_TRUE(form->m_picSnapshot->m_img.IsValid());
    EXPECT_EQ(form->m_picSnapshot->m_img.GetWidth(), 320u);
    Select(form, Ana); // no file for this minute
    EXPECT_TRUE(ShowsBitmap(form->m_picSnapshot, ids::IDB_NOSNAPSHOT));

    // From here Fotografija is read as a path rather than as image bytes.
    theApp.m_bImagePath = true;
    Select(form, Mira);
    ASSERT_TRUE(form->m_picEmployee->m_img.IsValid());
    EXPECT_EQ(form->m_picEmployee->m_img.GetHeight(), 400u);
    Select(form, Nada); // the text "Picture" names no file
    EXPECT_TRUE(ShowsBitmap(form->m_picEmployee, ids::IDB_NOSNAPSHOT));
}

// Releases a reader blocked in opening the FIFO every five seconds, so that a selection that blocks
// fails the test instead of hanging it. Finish() tells how often it had to.
class FifoWatchdog
{
public:
    // The thread polls the FIFO until Finish sets m_done. m_done is declared before m_released, so
    // it exists when this initializer takes its future.
    explicit FifoWatchdog(const QString& fifo)
        : m_released(std::async(std::launch::async, [path = QFile::encodeName(fifo), done = m_done.get_future()] {
            int released = 0;
            while (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                // With O_NONBLOCK a write open fails at once while no reader has the FIFO open.
                // When a reader does, the open succeeds and a reader blocked in open is released.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    ++released;
                }
            }
            return released;
        }))
    {
    }
    // Stops the polling and returns how many readers were released. Call it once, as the promise
    // can be set and the future read only once.
    int Finish()
    {
        m_done.set_value();
        return m_released.get();
    }

private:
    std::promise<void> m_done;
    std::future<int> m_released;
};

// A FIFO, a folder and a device at photo paths must each give the placeholder without the
// selection waiting on them.
TEST_F(PreviewTest, FifosDevicesAndFoldersAtPhotoPathsShowThePlaceholderAtOnce)
{
    SaveFixtureRange();
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    // The folder ends with a slash because photo paths are built by appending the day folder to
    // it.
    theApp.m_strPhotoFolder = photos.path() + QLatin1Char('/');
    theApp.m_nPhotoStorage = 0;
    theApp.m_bImagePath = true;
    const QString day = photos.path() + "/2024-03-07";
    ASSERT_TRUE(QDir().mkpath(day));
    const QString fifo = day + "/20240307-080500-12'45678.jpg";
    // The FIFO takes the checkpoint-photo name of Petar's row.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A folder takes the checkpoint-photo name of Ana's 00:00 row.
    ASSERT_TRUE(QDir().mkpath(day + "/20240307-000000-00001111.jpg"));
    const auto restore =
        qScopeGuard([] { s_db->execute("update Zaposleni set Fotografija = null where IDZaposlenog = 3"); });

    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    struct Case
    {
        const char* name;
        Row row;
        QString employeeFile; // Mira's "Photograph"
        browser::CStaticPic* picture;
    };
    const Case cases[] = {
        {"fifo as the checkpoint photo", Petar, {}, form->m_picSnapshot},
        {"fifo as the employee photo", Mira, fifo, form->m_picEmployee},
        {"folder named like the checkpoint photo", Ana, {}, form->m_picSnapshot},
        {"device as the employee photo", Mira, QStringLiteral("/dev/zero"), form->m_picEmployee},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.employeeFile.isEmpty()) {
            // The FIFO path holds an apostrophe from the card, so each quote is doubled for the
            // SQL literal.
            const QString quoted = QString(c.employeeFile).replace("'", "''");
            ASSERT_TRUE(s_db->execute(QStringLiteral("update Zaposleni set Fotografija = convert_to('%1', 'UTF8') "
                                                     "where IDZaposlenog = 3")
                                          .arg(quoted)));
        }
        // One watchdog per case, so each selection is timed on its own.
        FifoWatchdog watchdog(fifo);
        Select(form, c.row);
        // Any release means the selection sat in open on the FIFO until the watchdog let it go.
        EXPECT_EQ(watchdog.Finish(), 0) << "the selection blocked on the FIFO";
        EXPECT_TRUE(ShowsBitmap(c.picture, ids::IDB_NOSNAPSHOT));
    }
}

// A picture of 3000 by 2001, or 6,003,000 pixels, must be refused both as a folder file and as
// database bytes.
TEST_F(PreviewTest, PicturesTooLargeToDecodeShowAsUndecodable)
{
    SaveFixtureRange();
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    theApp.m_strPhotoFolder = photos.path() + QLatin1Char('/');
    theApp.m_nPhotoStorage = 0;
    const QString day = photos.path() + "/2024-03-07";
    ASSERT_TRUE(QDir().mkpath(day));
    // A row over the pixel budget: Qt would decode all of it before scaling it down.
    const QImage tooLarge = MakePhoto(Qt::darkCyan).scaled(3000, 2001);
    // PNG data under the .jpg name that the folder store looks up for Mira's 11:00 row.
    ASSERT_TRUE(tooLarge.save(day + "/20240307-110000-00003333.jpg", "PNG"));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && tooLarge.save(&buffer, "PNG"));
    // decode with 'hex' turns the hex text back into the PNG bytes stored in Fotografija.
    ASSERT_TRUE(s_db->execute(QStringLiteral("update Zaposleni set Fotografija = decode('%1', 'hex') "
                                             "where IDZaposlenog = 3")
                                  .arg(QString::fromLatin1(png.toHex()))));
    const auto restore =
        qScopeGuard([] { s_db->execute("update Zaposleni set Fotografija = null where IDZaposlenog = 3"); });

    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    Select(form, Mira);
    EXPECT_TRUE(ShowsBitmap(form->m_picSnapshot, ids::IDB_NOSNAPSHOT)); // a file that does not load
    EXPECT_FALSE(form->m_picEmployee->m_img.IsValid());                 // bytes that do not decode
}

// A lost connection is reopened by the next refresh. A closed one empties the list, and selections
// fall back to placeholders until it is opened again.
TEST_F(PreviewTest, LostOrClosedConnectionEmptiesTheListSilently)
{
    SaveFixtureRange();
    C_PreviewForm* form = OpenPreview();
    ASSERT_TRUE(form);
    form->OnRefresh();
    ASSERT_EQ(form->m_list->GetItemCount(), RowCount);

    // A connection lost between two refreshes is opened again by the next one, which lists the rows.
    EXPECT_GE(s_db->terminateBackends(), 1);
    form->OnRefresh();
    EXPECT_EQ(form->m_list->GetItemCount(), RowCount);

    // Unlike a lost connection, a closed one is not reopened by OnRefresh.
    theApp.m_db.Close();
    form->OnRefresh();
    EXPECT_EQ(form->m_list->GetItemCount(), 0);
    EXPECT_TRUE(form->m_rows.empty());

    // Selecting with the connection closed contains every failure in its placeholder.
    form->m_rows.append(browser::RowData{"2024-03-07 00:00", "1", "Ulaz", "Ana Kovač", "00001111", "01", "", ""});
    // The failed refresh emptied m_rows, so a row is added by hand and the list count set to
    // match, giving Select an item 0.
    form->m_list->SetItemCountEx(1);
    Select(form, 0);
    EXPECT_TRUE(ShowsBitmap(form->m_picSnapshot, ids::IDB_NOSNAPSHOT));
    EXPECT_TRUE(ShowsBitmap(form->m_picEmployee, ids::IDB_NOPHOTO));

    // Reopens with the stored connection string, so the next refresh lists the rows again.
    ASSERT_TRUE(theApp.m_db.Open(theApp.m_strConnection));
    form->OnRefresh();
    EXPECT_EQ(form->m_list->GetItemCount(), RowCount);
}

} // namespace
} // namespace browsertest
