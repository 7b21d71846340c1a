#include "browser/SelectionPhotos.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/core/Logging.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"
#include "platform/oleauto/Variant.h"

namespace browser {

using platform::db::CADORecordset;
using platform::db::ComError;
using platform::image::CxImage;

namespace {

// Decodes the field's bytes into image; false when the field is empty or not an array of bytes.
// Raises ComError as the database layer does.
bool ReadPictureField(CADORecordset& rs, const QString& field, CxImage& image)
{
    const long size = rs.GetFieldActualSize(field);
    if (size == 0)
        return false;
    platform::oleauto::Variant chunk = rs.GetFieldChunk(field, size);
    if (chunk.vt() != platform::oleauto::VT_BYTE_ARRAY || !chunk.parray())
        return false;
    platform::oleauto::SafeArray* array = chunk.parray();
    const auto* data = static_cast<const platform::image::BYTE*>(array->AccessData());
    const auto count = static_cast<platform::image::DWORD>(qMin<qsizetype>(size, array->GetCount()));
    image = CxImage(data, count, platform::image::CXIMAGE_FORMAT_UNKNOWN);
    array->UnaccessData();
    return true;
}

} // namespace

int LoadCheckpointPhotoFromTable(CADORecordset& rs, const RowData& row, CxImage& image)
{
    if (!rs.Open(BuildCheckpointPhotoQuery(row.m_strCard, row.m_strDateTime), CADORecordset::openUnknown))
        return g_nNoPhotoBitmap;
    int placeholder = 0;
    try {
        if (rs.GetRecordCount() == 0) {
            placeholder = g_nNoPhotoBitmap;
        } else {
            rs.MoveFirst();
            if (!ReadPictureField(rs, QStringLiteral("Picture"), image))
                placeholder = g_nNoPhotoBitmap;
        }
        rs.Close();
    } catch (const ComError& error) {
        qCDebug(lcQuorvanel) << "checkpoint photo:" << error.Description();
        rs.Close();
        placeholder = g_nNoPhotoBitmap;
    }
    return placeholder;
}

int LoadCheckpointPhotoFromFolder(const QString& photoFolder, const QString& dateTimeText, const QString& card,
                                  CxImage& image)
{
    const QString path = CheckpointPhotoPath(photoFolder, dateTimeText, card);
    return image.Load(path, platform::image::CXIMAGE_FORMAT_UNKNOWN) ? 0 : g_nNoPhotoBitmap;
}

int LoadEmployeePhoto(CADORecordset& rs, const RowData& row, const EmployeePhotoSource& source, CxImage& image)
{
    if (row.m_strEvent == QLatin1String("15"))
        return ids::IDB_TERMINAL;
    const bool userDatabase = source.databaseType == 1;
    const QString query = userDatabase ? source.userSql : BuildEmployeePhotoQuery(row.m_strCard, row.m_strDateTime);

    int placeholder = 0;
    bool obtained = true;
    if (!rs.Open(query, CADORecordset::openUnknown)) {
        obtained = false;
    } else {
        try {
            if (userDatabase)
                rs.SetFilter(QStringLiteral("%1 = '%2'").arg(source.mediaIdField, QuoteSql(row.m_strCard)));
            if (rs.GetRecordCount() == 0) {
                placeholder = ids::IDB_UNKNOWN_PERSON;
            } else {
                rs.MoveFirst();
                const QString field = userDatabase ? source.photoField : QStringLiteral("Photograph");
                if (userDatabase && source.noPhoto) {
                    obtained = false;
                } else if (source.imagePath) {
                    QString path;
                    rs.GetFieldValue(field, path, QString());
                    if (!image.Load(path, platform::image::CXIMAGE_FORMAT_UNKNOWN))
                        placeholder = g_nNoPhotoBitmap;
                } else if (!ReadPictureField(rs, field, image)) {
                    obtained = false;
                }
            }
            rs.Close();
        } catch (const ComError& error) {
            qCDebug(lcQuorvanel) << "employee photo:" << error.Description();
            rs.Close();
            obtained = false;
        }
    }
    return obtained ? placeholder : ids::IDB_NOPHOTO;
}

} // namespace browser
