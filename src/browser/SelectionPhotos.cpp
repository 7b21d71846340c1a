/*
 * Loads the checkpoint snapshot and the employee photo of one registration into images, each
 * returning the placeholder bitmap to show, or 0 when the image was set. Database reads go through
 * WalkRecordset and map its outcome to a placeholder, while the folder variant loads a file path
 * directly.
 */
#include "browser/SelectionPhotos.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/core/PictureField.h"
#include "browser/core/RecordsetWalk.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"

namespace browser {

using platform::db::CADORecordset;
using platform::image::CxImage;

namespace {

// Only Read counts; an empty field or one that is not bytes returns before image is assigned and
// counts as missing.
bool ReadPicture(CADORecordset& rs, const QString& field, CxImage& image)
{
    return ReadPictureField(rs, field, image) == PictureRead::Read;
}

} // namespace

int LoadCheckpointPhotoFromTable(CADORecordset& rs, const RowData& row, CxImage& image)
{
    // Stays the no-photo bitmap unless the first row's Picture field is read; the visitor returns
    // false, so only that row is looked at.
    int placeholder = g_nNoPhotoBitmap;
    const WalkResult result =
        WalkRecordset(rs, BuildCheckpointPhotoQuery(row.m_strCard, row.m_strDateTime), [&](CADORecordset& first) {
            if (ReadPicture(first, QStringLiteral("Picture"), image))
                placeholder = 0;
            return false;
        });
    return result == WalkResult::Walked ? placeholder : g_nNoPhotoBitmap;
}

int LoadCheckpointPhotoFromFolder(const QString& photoFolder, const QString& dateTimeText, const QString& card,
                                  CxImage& image)
{
    const QString path = CheckpointPhotoPath(photoFolder, dateTimeText, card);
    return image.Load(path, platform::image::CXIMAGE_FORMAT_UNKNOWN) ? 0 : g_nNoPhotoBitmap;
}

int LoadEmployeePhoto(CADORecordset& rs, const RowData& row, const EmployeePhotoSource& source, CxImage& image)
{
    // Event code 15 shows the terminal bitmap without any query.
    if (row.m_strEvent == QLatin1String("15"))
        return ids::IDB_TERMINAL;
    const bool userDatabase = source.databaseType == 1;
    const platform::db::SqlQuery query = userDatabase ? platform::db::SqlQuery(source.userSql)
                                                      : BuildEmployeePhotoQuery(row.m_strCard, row.m_strDateTime);

    // A path that does not load sets placeholder; obtained set to false means no photo, which wins
    // over placeholder at the end.
    int placeholder = 0;
    bool obtained = true;
    const auto prepare = [&](CADORecordset& result) {
        // A filter that cannot be applied must not show the first row's person; the layer has logged why.
        if (userDatabase
            && !result.SetFilter(QStringLiteral("%1 = '%2'").arg(source.mediaIdField, QuoteSql(row.m_strCard))))
            throw platform::db::ComError(QStringLiteral("The card filter of the user database cannot be applied"));
    };
    const auto readFirst = [&](CADORecordset& first) {
        const QString field = userDatabase ? source.photoField : QStringLiteral("Photograph");
        // With noPhoto in the second mode, a found row still gives the no-photo bitmap.
        if (userDatabase && source.noPhoto) {
            obtained = false;
        } else if (source.imagePath) {
            QString path;
            first.GetFieldValue(field, path, QString());
            if (!image.Load(path, platform::image::CXIMAGE_FORMAT_UNKNOWN))
                placeholder = g_nNoPhotoBitmap;
        } else if (!ReadPicture(first, field, image)) {
            obtained = false;
        }
        return false;
    };
    // No rows means the card matched no one; a query that did not open or failed shows the
    // no-photo bitmap.
    switch (WalkRecordset(rs, query, readFirst, prepare)) {
    case WalkResult::NoRows:
        return ids::IDB_UNKNOWN_PERSON;
    case WalkResult::NotOpened:
    case WalkResult::Failed:
        return ids::IDB_NOPHOTO;
    case WalkResult::Walked:
        break;
    }
    return obtained ? placeholder : ids::IDB_NOPHOTO;
}

} // namespace browser
