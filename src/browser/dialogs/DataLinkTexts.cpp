/*
 * Looks up the dialog's English texts by id in a fixed table of 22 pairs. The table is searched in
 * order, and the first row with the id gives its text, converted from UTF-8. An id with no row in
 * the table gives an empty string, so a label would be blank rather than failing. The ampersands
 * mark the keyboard mnemonics of the labels and buttons. The filter text follows Qt's file-dialog
 * format, with filters separated by double semicolons.
 */
#include "browser/dialogs/DataLinkTexts.h"

#include <array>
#include <utility>

namespace browser {

namespace {

constexpr std::array<std::pair<DataLinkText, const char*>, 22> English{{
    {DataLinkText::Caption, "Data Link Properties"},
    {DataLinkText::ProviderTab, "Provider"},
    {DataLinkText::ConnectionTab, "Connection"},
    {DataLinkText::ProviderPrompt, "Select the data you want to connect to:"},
    {DataLinkText::ProviderPostgreSQL, "PostgreSQL"},
    {DataLinkText::ProviderSQLite, "SQLite database file"},
    {DataLinkText::ProviderODBC, "ODBC data source"},
    {DataLinkText::Next, "&Next >>"},
    {DataLinkText::Server, "&Server:"},
    {DataLinkText::Port, "P&ort:"},
    {DataLinkText::Database, "&Database:"},
    {DataLinkText::DatabaseFile, "Database &file:"},
    {DataLinkText::Browse, "..."},
    {DataLinkText::UserName, "&User name:"},
    {DataLinkText::Password, "&Password:"},
    {DataLinkText::DataSourceName, "Data source &name:"},
    {DataLinkText::Driver, "D&river:"},
    {DataLinkText::UnknownProvider,
     "This connection string names no provider that can be opened here. It is kept as it is:"},
    {DataLinkText::TestConnection, "&Test Connection"},
    {DataLinkText::TestSucceeded, "Test connection succeeded."},
    {DataLinkText::TestFailed, "Test connection failed:\n\n%1"},
    {DataLinkText::SQLiteFilter, "SQLite databases (*.db *.sqlite *.sqlite3);;All files (*)"},
}};

} // namespace

QString DataLinkString(DataLinkText id)
{
    for (const auto& [key, text] : English) {
        if (key == id)
            return QString::fromUtf8(text);
    }
    return {};
}

} // namespace browser
