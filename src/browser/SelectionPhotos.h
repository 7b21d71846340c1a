// Loading the two photos of a selected registration; each returns the placeholder bitmap to show
// instead (0 when the image was set, also to an empty image for bytes that do not decode).
#pragma once

#include "browser/core/RowData.h"
#include "platform/image/CxImage.h"

#include <QString>

namespace platform::db {
class CADORecordset;
}

namespace browser {

// Where the employee photo comes from; the application's settings of the same names.
struct EmployeePhotoSource
{
    int databaseType = 0;
    bool imagePath = false; // the photo field holds a file path
    bool noPhoto = false;   // second mode: the user database has no photos
    QString userSql;        // second mode
    QString mediaIdField;   // second mode
    QString photoField;     // second mode
};

// From "tblCheckPointImages"; database failures count as a missing photo.
int LoadCheckpointPhotoFromTable(platform::db::CADORecordset& rs, const RowData& row, platform::image::CxImage& image);
// From "<folder>YYYY-MM-DD/YYYYMMDD-hhmm00-<card>.jpg".
int LoadCheckpointPhotoFromFolder(const QString& photoFolder, const QString& dateTimeText, const QString& card,
                                  platform::image::CxImage& image);
// From the personnel table (first mode) or the user's query (second mode).
int LoadEmployeePhoto(platform::db::CADORecordset& rs, const RowData& row, const EmployeePhotoSource& source,
                      platform::image::CxImage& image);

} // namespace browser
