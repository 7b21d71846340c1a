/*
 * Maps a connection string to and from the dialog's fields. fromString parses the text, decides
 * the provider from its Provider key and copies that provider's keys into the fields, keeping the
 * parsed pairs and the text. toString starts from those pairs while the provider is unchanged, or
 * from nothing when it has changed, and sets each field's key, removing a key whose field is
 * empty.
 */
#include "browser/dialogs/DataLinkFields.h"

namespace browser {

using platform::db::ConnectionString;

namespace {

// Sets key to value, or removes it when value is empty.
void Put(ConnectionString& cs, const QString& key, const QString& value)
{
    if (value.isEmpty())
        cs.remove(key);
    else
        cs.set(key, value);
}

QString First(const ConnectionString& cs, const char* key, const char* alias)
{
    // The first key wins whenever it is present, even with an empty value; for example, UID= with
    // User ID=u gives an empty user.
    return cs.contains(QLatin1String(key)) ? cs.value(QLatin1String(key)) : cs.value(QLatin1String(alias));
}

} // namespace

DataLinkFields DataLinkFields::newSource()
{
    DataLinkFields fields;
    fields.provider = PostgreSQL;
    // These defaults are what a new source shows on the provider page.
    fields.server = QStringLiteral("localhost");
    fields.port = QStringLiteral("5432");
    return fields;
}

DataLinkFields DataLinkFields::fromString(const QString& text)
{
    DataLinkFields fields;
    fields.original = text;
    fields.m_pairs = ConnectionString::parse(text);
    const ConnectionString& cs = fields.m_pairs;
    const QString provider = cs.value(QStringLiteral("Provider"));

    // Non-empty text that parses to no pair is Unknown, so it is shown and returned untouched.
    if (!text.trimmed().isEmpty() && cs.pairs().isEmpty()) {
        fields.provider = Unknown;
    } else if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        fields.provider = PostgreSQL;
        fields.server = cs.value(QStringLiteral("Server"));
        fields.port = cs.value(QStringLiteral("Port"));
        fields.database = cs.value(QStringLiteral("Database"));
        fields.user = cs.value(QStringLiteral("User ID"));
        fields.password = cs.value(QStringLiteral("Password"));
    } else if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        fields.provider = SQLite;
        fields.database = cs.value(QStringLiteral("Data Source"));
    } else if (provider.isEmpty() || provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0
               || provider.compare(QLatin1String("MSDASQL"), Qt::CaseInsensitive) == 0) {
        fields.provider = ODBC;
        fields.dsn = cs.value(QStringLiteral("DSN"));
        fields.driver = cs.value(QStringLiteral("Driver"));
        fields.server = cs.value(QStringLiteral("Server"));
        fields.database = cs.value(QStringLiteral("Database"));
        fields.user = First(cs, "UID", "User ID");
        fields.password = First(cs, "PWD", "Password");
    } else {
        fields.provider = Unknown;
    }
    return fields;
}

QString DataLinkFields::toString() const
{
    if (provider == Unknown)
        return original;

    ConnectionString cs = m_pairs;
    const QString oldProvider = cs.value(QStringLiteral("Provider"));
    // The provider is compared by reparsing the original text, so a string read as MSDASQL and
    // kept as ODBC counts as the same provider.
    const bool same = !original.trimmed().isEmpty() && fromString(original).provider == provider;
    if (!same) {
        // Another provider: none of the old pairs mean anything to it.
        cs = ConnectionString();
    }

    switch (provider) {
    case PostgreSQL:
        // An unchanged provider keeps its old spelling of the Provider value.
        cs.set(QStringLiteral("Provider"), same ? oldProvider : QStringLiteral("PostgreSQL"));
        Put(cs, QStringLiteral("Server"), server);
        Put(cs, QStringLiteral("Port"), port);
        Put(cs, QStringLiteral("Database"), database);
        Put(cs, QStringLiteral("User ID"), user);
        Put(cs, QStringLiteral("Password"), password);
        break;
    case SQLite:
        cs.set(QStringLiteral("Provider"), same ? oldProvider : QStringLiteral("SQLite"));
        Put(cs, QStringLiteral("Data Source"), database);
        break;
    case ODBC:
        // A string that had no Provider key and is still ODBC gets none added.
        if (!same || !oldProvider.isEmpty())
            cs.set(QStringLiteral("Provider"), same ? oldProvider : QStringLiteral("ODBC"));
        Put(cs, QStringLiteral("DSN"), dsn);
        Put(cs, QStringLiteral("Driver"), driver);
        Put(cs, QStringLiteral("Server"), server);
        Put(cs, QStringLiteral("Database"), database);
        // The OLE DB names for user and password are dropped, so ODBC's credentials exist only as
        // UID and PWD.
        cs.remove(QStringLiteral("User ID"));
        cs.remove(QStringLiteral("Password"));
        Put(cs, QStringLiteral("UID"), user);
        Put(cs, QStringLiteral("PWD"), password);
        break;
    case Unknown:
        break;
    }
    return cs.toString();
}

} // namespace browser
