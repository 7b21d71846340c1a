/*
 * Builds a two-tab dialog. The provider tab is a list whose row number is the Provider value, and
 * the connection tab is a form with one row for each Field. When the provider changes, only the
 * rows that provider uses are shown; when no provider is chosen, a note and a read-only copy of
 * the unparsed text are shown instead. A string is loaded through SetNewSource or
 * SetConnectionString, which parse it into DataLinkFields, keep the result in m_loaded and fill
 * the widgets. GetConnectionString lays the widget values over m_loaded, so pairs the form does
 * not show are kept. Test Connection opens that string.
 */
#include "browser/dialogs/DataLinkDialog.h"

#include "browser/dialogs/DataLinkTexts.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/OdbcCatalog.h"
#include "platform/framework/CWaitCursor.h"
#include "platform/framework/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace browser {

namespace {

using Provider = DataLinkFields::Provider;
using Field = DataLinkDialog::Field;
using platform::db::OdbcCatalog;

// ODBC shows six fields, PostgreSQL five and SQLite one; Unknown shows none.
QList<Field> FieldsOf(Provider provider)
{
    switch (provider) {
    case DataLinkFields::PostgreSQL:
        return {Field::Server, Field::Port, Field::Database, Field::UserName, Field::Password};
    case DataLinkFields::SQLite:
        return {Field::DatabaseFile};
    case DataLinkFields::ODBC:
        return {Field::DataSourceName, Field::Driver, Field::Server, Field::Database, Field::UserName, Field::Password};
    case DataLinkFields::Unknown:
        break;
    }
    return {};
}

// The empty first item leaves no catalog entry chosen, and the combo stays editable so that names
// missing from the catalog can be typed.
QComboBox* ListCombo(const QStringList& names)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItem(QString());
    combo->addItems(names);
    return combo;
}

} // namespace

DataLinkDialog::DataLinkDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DataLinkString(DataLinkText::Caption));
    m_tabs = new QTabWidget;
    m_tabs->addTab(BuildProviderPage(), DataLinkString(DataLinkText::ProviderTab));
    m_tabs->addTab(BuildConnectionPage(), DataLinkString(DataLinkText::ConnectionTab));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // Runs last, because it fills widgets that both pages must already have built.
    SetNewSource();
}

DataLinkDialog::~DataLinkDialog() = default;

QWidget* DataLinkDialog::BuildProviderPage()
{
    auto* page = new QWidget;
    m_providers = new QListWidget;
    // The row order must match the Provider values PostgreSQL 0, SQLite 1 and ODBC 2, because
    // CurrentProvider casts the row straight to Provider.
    m_providers->addItem(DataLinkString(DataLinkText::ProviderPostgreSQL));
    m_providers->addItem(DataLinkString(DataLinkText::ProviderSQLite));
    m_providers->addItem(DataLinkString(DataLinkText::ProviderODBC));
    connect(m_providers, &QListWidget::currentRowChanged, this, &DataLinkDialog::OnProviderChanged);

    auto* next = new QPushButton(DataLinkString(DataLinkText::Next));
    connect(next, &QPushButton::clicked, this, [this] { m_tabs->setCurrentIndex(ConnectionPage); });

    auto* layout = new QVBoxLayout(page);
    auto* prompt = new QLabel(DataLinkString(DataLinkText::ProviderPrompt));
    prompt->setBuddy(m_providers);
    layout->addWidget(prompt);
    layout->addWidget(m_providers);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(next);
    layout->addLayout(row);
    return page;
}

QWidget* DataLinkDialog::BuildConnectionPage()
{
    auto* page = new QWidget;
    m_form = new QFormLayout;
    m_dsn = ListCombo(OdbcCatalog::DataSources());
    m_driver = ListCombo(OdbcCatalog::Drivers());
    m_server = new QLineEdit;
    m_port = new QLineEdit;
    m_database = new QLineEdit;
    m_databaseFile = new QLineEdit;
    m_user = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);

    auto* fileRow = new QWidget;
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QPushButton(DataLinkString(DataLinkText::Browse));
    // Makes the button as wide as four dots plus 16 pixels.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    connect(browse, &QPushButton::clicked, this, &DataLinkDialog::OnBrowseDatabaseFile);
    fileLayout->addWidget(m_databaseFile);
    fileLayout->addWidget(browse);

    // The rows must be added in the order of the list in OnProviderChanged, because visibility is
    // set by row index.
    AddRow(Field::DataSourceName, DataLinkText::DataSourceName, m_dsn);
    AddRow(Field::Driver, DataLinkText::Driver, m_driver);
    AddRow(Field::Server, DataLinkText::Server, m_server);
    AddRow(Field::Port, DataLinkText::Port, m_port);
    AddRow(Field::Database, DataLinkText::Database, m_database);
    AddRow(Field::DatabaseFile, DataLinkText::DatabaseFile, fileRow);
    AddRow(Field::UserName, DataLinkText::UserName, m_user);
    AddRow(Field::Password, DataLinkText::Password, m_password);

    m_unknownNote = new QLabel(DataLinkString(DataLinkText::UnknownProvider));
    m_unknownNote->setWordWrap(true);
    m_unknownText = new QPlainTextEdit;
    m_unknownText->setReadOnly(true);

    m_test = new QPushButton(DataLinkString(DataLinkText::TestConnection));
    connect(m_test, &QPushButton::clicked, this, [this] { TestConnection(); });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(m_form);
    layout->addWidget(m_unknownNote);
    layout->addWidget(m_unknownText);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_test);
    layout->addLayout(row);
    return page;
}

// The field argument is unused; the row position alone ties a row to its field.
void DataLinkDialog::AddRow(Field, DataLinkText label, QWidget* widget)
{
    auto* caption = new QLabel(DataLinkString(label));
    caption->setBuddy(widget);
    m_form->addRow(caption, widget);
}

QLineEdit* DataLinkDialog::FieldEdit(Field field) const
{
    switch (field) {
    case Field::DataSourceName:
        return m_dsn->lineEdit();
    case Field::Driver:
        return m_driver->lineEdit();
    case Field::Server:
        return m_server;
    case Field::Port:
        return m_port;
    case Field::Database:
        return m_database;
    case Field::DatabaseFile:
        return m_databaseFile;
    case Field::UserName:
        return m_user;
    case Field::Password:
        return m_password;
    }
    return nullptr;
}

bool DataLinkDialog::IsFieldShown(Field field) const
{
    return FieldsOf(CurrentProvider()).contains(field);
}

DataLinkFields::Provider DataLinkDialog::CurrentProvider() const
{
    const int row = m_providers->currentRow();
    // No selected row (-1) means Unknown.
    return row < 0 ? DataLinkFields::Unknown : static_cast<Provider>(row);
}

void DataLinkDialog::SetProvider(Provider provider)
{
    // Calls the change handler directly, so the rows are refreshed even when the row did not
    // change.
    m_providers->setCurrentRow(static_cast<int>(provider));
    OnProviderChanged();
}

void DataLinkDialog::OnProviderChanged()
{
    const Provider provider = CurrentProvider();
    const QList<Field> shown = FieldsOf(provider);
    const QList<Field> all = {Field::DataSourceName, Field::Driver,       Field::Server,   Field::Port,
                              Field::Database,       Field::DatabaseFile, Field::UserName, Field::Password};
    // Row i of the form is the i-th entry of all; for SQLite, only row 5 (the database file) stays
    // visible.
    for (int row = 0; row < all.size(); ++row)
        m_form->setRowVisible(row, shown.contains(all.at(row)));
    const bool unknown = provider == DataLinkFields::Unknown;
    m_unknownNote->setVisible(unknown);
    m_unknownText->setVisible(unknown);
}

void DataLinkDialog::SetNewSource()
{
    ShowFields(DataLinkFields::newSource());
    m_tabs->setCurrentIndex(ProviderPage);
}

void DataLinkDialog::SetConnectionString(const QString& text)
{
    ShowFields(DataLinkFields::fromString(text));
    m_tabs->setCurrentIndex(ConnectionPage);
}

void DataLinkDialog::ShowFields(const DataLinkFields& fields)
{
    m_loaded = fields;
    m_dsn->setEditText(fields.dsn);
    m_driver->setEditText(fields.driver);
    m_server->setText(fields.server);
    m_port->setText(fields.port);
    // SQLite's file goes to the file edit, and every other provider's database name goes to the
    // database edit; the unused edit is cleared.
    m_database->setText(fields.provider == DataLinkFields::SQLite ? QString() : fields.database);
    m_databaseFile->setText(fields.provider == DataLinkFields::SQLite ? fields.database : QString());
    m_user->setText(fields.user);
    m_password->setText(fields.password);
    m_unknownText->setPlainText(fields.original);
    // Unknown clears the selection, so no provider row is highlighted.
    m_providers->setCurrentRow(fields.provider == DataLinkFields::Unknown ? -1 : static_cast<int>(fields.provider));
    // Called explicitly, because setCurrentRow signals nothing when the row is unchanged.
    OnProviderChanged();
}

DataLinkFields DataLinkDialog::CollectFields() const
{
    // Starts from the loaded fields, so that the original text and the parsed pairs carry through
    // to toString.
    DataLinkFields fields = m_loaded;
    fields.provider = CurrentProvider();
    // With no provider chosen, the widgets are ignored and toString gives back the original text.
    if (fields.provider == DataLinkFields::Unknown)
        return fields;
    fields.dsn = m_dsn->currentText().trimmed();
    fields.driver = m_driver->currentText().trimmed();
    fields.server = m_server->text().trimmed();
    fields.port = m_port->text().trimmed();
    fields.database =
        fields.provider == DataLinkFields::SQLite ? m_databaseFile->text().trimmed() : m_database->text().trimmed();
    fields.user = m_user->text().trimmed();
    // The password is the only value not trimmed, so spaces in it are kept.
    fields.password = m_password->text();
    return fields;
}

QString DataLinkDialog::GetConnectionString() const
{
    return CollectFields().toString();
}

bool DataLinkDialog::TestConnection()
{
    using namespace platform::framework;
    bool opened = false;
    QString error;
    {
        // The wait cursor and the database live only in this block, so the cursor is back to
        // normal before the message box appears.
        CWaitCursor wait;
        platform::db::CADODatabase db;
        opened = db.Open(GetConnectionString());
        // The error text is read before Close.
        error = db.GetLastError();
        db.Close();
    }
    if (opened)
        AfxMessageBox(DataLinkString(DataLinkText::TestSucceeded), MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(DataLinkString(DataLinkText::TestFailed).arg(error), MB_OK | MB_ICONERROR);
    return opened;
}

void DataLinkDialog::OnBrowseDatabaseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_databaseFile->text(),
                                                      DataLinkString(DataLinkText::SQLiteFilter), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // A cancelled file dialog gives an empty name, which leaves the current file in place.
    if (!file.isEmpty())
        m_databaseFile->setText(file);
}

} // namespace browser
