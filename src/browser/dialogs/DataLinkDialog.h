// Our Data Link dialog: a provider page and a connection page that build a connection string.
#pragma once

#include "browser/dialogs/DataLinkFields.h"
#include "browser/dialogs/DataLinkTexts.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace browser {

class DataLinkDialog final : public QDialog
{
    Q_OBJECT

public:
    enum class Field { DataSourceName, Driver, Server, Port, Database, DatabaseFile, UserName, Password };
    enum Page { ProviderPage = 0, ConnectionPage = 1 };

    explicit DataLinkDialog(QWidget* parent = nullptr);
    ~DataLinkDialog() override;

    // A new data source: the provider page with PostgreSQL chosen.
    void SetNewSource();
    // An existing string: its provider and fields, on the connection page.
    void SetConnectionString(const QString& text);
    // The string that the fields make; the text as read while no provider is chosen.
    QString GetConnectionString() const;

    DataLinkFields::Provider CurrentProvider() const;
    void SetProvider(DataLinkFields::Provider provider);
    // The edit of a field (the editable line of the data-source and driver lists).
    QLineEdit* FieldEdit(Field field) const;
    bool IsFieldShown(Field field) const;
    QTabWidget* Tabs() const { return m_tabs; }

    // Opens the connection and says whether it worked; true when it opened.
    bool TestConnection();

private:
    QWidget* BuildProviderPage();
    QWidget* BuildConnectionPage();
    void AddRow(Field field, DataLinkText label, QWidget* widget);
    void OnProviderChanged();
    void OnBrowseDatabaseFile();
    void ShowFields(const DataLinkFields& fields);
    DataLinkFields CollectFields() const;

    DataLinkFields m_loaded;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_providers = nullptr;
    QFormLayout* m_form = nullptr;
    QComboBox* m_dsn = nullptr;
    QComboBox* m_driver = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_databaseFile = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_unknownNote = nullptr;
    QPlainTextEdit* m_unknownText = nullptr;
    QPushButton* m_test = nullptr;
};

} // namespace browser
