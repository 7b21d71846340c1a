// The mapping of a user-defined database: which column of a table or query holds each field the
// browser shows in its second database mode.
#pragma once

#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/framework/CDialog.h"

#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace browser {

class CStaticPic;

// Works on a connection of its own, opened with theApp's connection string when the dialog opens and
// closed when it ends. OK writes the mapping into theApp's members, in memory only.
class CD_UserDatabase final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    // The seven fields, in the order of the lists and of the index arrays.
    enum Field { DateTime, Name, MediaID, Event, Terminal, Department, Photo, FieldCount };

    explicit CD_UserDatabase(QWidget* parent = nullptr);
    ~CD_UserDatabase() override;

    QCheckBox* m_chkImagePath = nullptr;
    CStaticPic* m_picPhoto = nullptr;
    QComboBox* m_cbPhoto = nullptr;
    QLineEdit* m_edDepartment = nullptr;
    QLineEdit* m_edTerminal = nullptr;
    QLineEdit* m_edName = nullptr;
    QLineEdit* m_edEvent = nullptr;
    QLineEdit* m_edMediaID = nullptr;
    QLineEdit* m_edDateTime = nullptr;
    QComboBox* m_cbTerminal = nullptr;
    QComboBox* m_cbName = nullptr;
    QComboBox* m_cbMediaID = nullptr;
    QComboBox* m_cbEvent = nullptr;
    QComboBox* m_cbDepartment = nullptr;
    QComboBox* m_cbDateTime = nullptr;
    QPlainTextEdit* m_edSQL = nullptr;
    QPushButton* m_btnRunQuery = nullptr;
    QComboBox* m_cbTable = nullptr;
    int m_nMode = 0; // 0 table mode, 1 SQL mode
    QString m_strSQL;
    bool m_bNoPhoto = false;
    bool m_bImagePath = false;
    bool m_bTableFound = false; // the stored table was found when the dialog opened
    bool m_bInitialising = false;
    std::array<short, FieldCount> m_nTableFieldIndex{};
    std::array<short, FieldCount> m_nSqlFieldIndex{};
    short m_nLastTable = 0;
    QString m_strLastSQL;
    platform::db::CADODatabase m_dbUser;
    platform::db::CADORecordset m_rsSchema; // both on m_dbUser
    platform::db::CADORecordset m_rsData;

    // The placeholder bitmap the photo preview shows, 0 when it shows the column's picture.
    int PhotoPlaceholder() const { return m_nPhotoPlaceholder; }

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void OnTableMode();
    void OnSqlMode();
    void OnRunQuery();
    void OnSelchangeTable();
    void OnSelchangeDateTimeField();
    void OnSelchangeDepartmentField();
    void OnSelchangeEventField();
    void OnSelchangeMediaIDField();
    void OnSelchangeNameField();
    void OnSelchangeTerminalField();
    void OnDestroy();
    void OnSelchangePhotoField();
    void OnNoPhoto();
    void OnShowWindow(bool bShow);
    void OnImagePath();

    // Rows of the tables schema; the table list gets the tables and views.
    long LoadTables();
    void ClearPreview(bool lists);
    void AddColumnName(const QString& name);
    void ApplyFieldIndexes();
    void ShowFirstRowValue(QComboBox* list, QLineEdit* preview);
    void ShowPhotoPreview(QComboBox* list);
    void ShowStoredSelections();
    static QString GetComboText(const QComboBox* combo);

    // The table mode's query: the columns and the table quoted where the database needs it.
    QString BuildTableQuery(const std::array<QString, FieldCount>& columns, const QString& table) const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ConnectMessageMap();
    void OnSelchangeField(Field field);
    std::array<short, FieldCount>& ModeIndexes();
    QComboBox* List(int field) const;
    QLineEdit* Preview(int field) const;
    bool DataHasRows();
    void ShowPlaceholder(int bitmapId);

    int m_nPhotoPlaceholder = 0;
};

} // namespace browser
