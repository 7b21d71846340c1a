// The texts of the Data Link dialog, by id, so that another language can replace the table.
#pragma once

#include <QString>

namespace browser {

enum class DataLinkText {
    Caption,
    ProviderTab,
    ConnectionTab,
    ProviderPrompt,
    ProviderPostgreSQL,
    ProviderSQLite,
    ProviderODBC,
    Next,
    Server,
    Port,
    Database,
    DatabaseFile,
    Browse,
    UserName,
    Password,
    DataSourceName,
    Driver,
    UnknownProvider,
    TestConnection,
    TestSucceeded,
    TestFailed,
    SQLiteFilter,
};

QString DataLinkString(DataLinkText id);

} // namespace browser
