/*
 * Translates a parsed ADO-style connection string into what three drivers take: fields and libpq
 * options for PostgreSQL, an ODBC connection string, and a file name for SQLite. Each mapper walks
 * the pairs in order and drops the keys that only OLE DB or ADO use. The PostgreSQL and SQLite
 * mappers list the keys they cannot pass on in an ignored list, while the ODBC mapper passes
 * everything else through. The quoting helpers are there so that values reach each driver
 * unchanged.
 */
#include "platform/db/DriverConnection.h"

#include <QSet>

#include <utility>

namespace platform::db {

namespace {

bool sameKey(const QString& a, const char* b)
{
    // Compares a stored key with a fixed name without regard to case.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Pairs of OLE DB and of ADO itself that mean nothing to these drivers.
bool isAdoOnly(const QString& key)
{
    static const char* const keys[] = {
        "Provider", "Persist Security Info", "Mode",         "Extended Properties", "OLE DB Services",
        "Prompt",   "Locale Identifier",     "Window Handle"};
    for (const char* k : keys) {
        if (sameKey(key, k))
            return true;
    }
    // Also any key starting with "Jet OLEDB:" in any case.
    return key.startsWith(QLatin1String("Jet OLEDB:"), Qt::CaseInsensitive);
}

// A connection-string key and the name the driver takes for it.
struct KeyMap
{
    const char* key;
    const char* driverKey;
};

// ADO's names, then libpq's own keywords that no other field covers.
const KeyMap PostgresOptions[] = {
    {"Application Name", "application_name"},
    {"SSL Mode", "sslmode"},
    {"application_name", "application_name"},
    {"sslmode", "sslmode"},
    {"sslrootcert", "sslrootcert"},
    {"sslcert", "sslcert"},
    {"sslkey", "sslkey"},
    {"sslcrl", "sslcrl"},
    {"target_session_attrs", "target_session_attrs"},
    {"keepalives", "keepalives"},
    {"keepalives_idle", "keepalives_idle"},
    {"keepalives_interval", "keepalives_interval"},
    {"keepalives_count", "keepalives_count"},
    {"tcp_user_timeout", "tcp_user_timeout"},
};

// Keys not listed here go to ODBC as written.
const KeyMap OdbcNames[] = {
    {"User ID", "UID"},
    {"Password", "PWD"},
    {"Initial Catalog", "Database"},
    {"Data Source", "DSN"},
};

} // namespace

// Every value is quoted, even an empty one ("''"), and a quote or backslash gets a backslash: it's
// becomes 'it\'s'.
QString QuoteLibpqValue(const QString& value)
{
    QString quoted;
    quoted.reserve(value.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : value) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

QString QuoteOdbcValue(const QString& value)
{
    // Characters that make ODBC read a value as more than plain text.
    static const QString special = QStringLiteral("[]{}(),;?*=!@\"");
    bool wrap = value != value.trimmed();
    for (const QChar c : value)
        wrap = wrap || special.contains(c);
    // "abc" stays as it is, "a;b" becomes "{a;b}", and "x}y" becomes "{x}}y}".
    if (!wrap)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

// Adds the option only when no option of exactly that name is present, so an option taken from the
// connection string beats the default.
void PostgresConnection::addDefault(const QString& key, const QString& value)
{
    for (const auto& option : std::as_const(options)) {
        if (option.first == key)
            return;
    }
    options.append({key, value});
}

QString PostgresConnection::optionText(long connectTimeout) const
{
    QStringList parts;
    // With a limit of 15 this adds "connect_timeout='15'"; a limit of 0 or less leaves the option
    // out.
    if (connectTimeout > 0)
        parts << QStringLiteral("connect_timeout=") + QuoteLibpqValue(QString::number(connectTimeout));
    for (const auto& [key, value] : options)
        parts << key + QLatin1Char('=') + QuoteLibpqValue(value);
    // The driver reads ';' as a separator: the options are joined with blanks, which libpq takes too.
    return parts.join(QLatin1Char(' '));
}

PostgresConnection MapPostgresConnection(const ConnectionString& cs)
{
    PostgresConnection pg;
    // Several ADO and ODBC names feed each field; a field is identified by its address, so for
    // example Server, Data Source and Host all count as one setting.
    const std::pair<const char*, QString*> fields[] = {{"Server", &pg.host},       {"Data Source", &pg.host},
                                                       {"Host", &pg.host},         {"Port", &pg.port},
                                                       {"Database", &pg.database}, {"Initial Catalog", &pg.database},
                                                       {"User ID", &pg.user},      {"UID", &pg.user},
                                                       {"Password", &pg.password}, {"PWD", &pg.password}};
    // The first pair for a setting wins, as the connection string reads it.
    QSet<const QString*> givenFields;
    // Keyed by the driver's name, so "SSL Mode" and "sslmode" count as the same option.
    QSet<QString> givenOptions;
    for (const auto& [key, value] : cs.pairs()) {
        if (isAdoOnly(key))
            continue;
        // With "Server=a;Host=b" the host is "a": the later pair is recognised but not used.
        bool known = false;
        for (const auto& [name, field] : fields) {
            if (!sameKey(key, name))
                continue;
            known = true;
            if (!givenFields.contains(field)) {
                *field = value;
                givenFields.insert(field);
            }
            break;
        }
        // Once a field has matched, every option entry is skipped.
        for (const KeyMap& option : PostgresOptions) {
            if (known || !sameKey(key, option.key))
                continue;
            known = true;
            const QString driverKey = QString::fromLatin1(option.driverKey);
            // The value is ignored whole, even when no other pair sets this option.
            if (value.contains(QLatin1Char(';'))) {
                // The driver turns a ';' of its options into a blank: the value cannot reach libpq unchanged.
                pg.ignored << key;
            } else if (!givenOptions.contains(driverKey)) {
                pg.options.append({driverKey, value});
                givenOptions.insert(driverKey);
            }
        }
        // A key that is neither a field nor an option is reported rather than passed on.
        if (!known)
            pg.ignored << key;
    }
    return pg;
}

QString MapOdbcConnection(const ConnectionString& cs)
{
    QStringList parts;
    for (const auto& [written, value] : cs.pairs()) {
        if (isAdoOnly(written))
            continue;
        QString key = written;
        // The loop does not stop at a match, but the names are distinct, so at most one entry
        // renames the key.
        for (const KeyMap& name : OdbcNames) {
            if (sameKey(written, name.key))
                key = QString::fromLatin1(name.driverKey);
        }
        // Driver names are written in braces by convention, whatever they hold.
        const QString quoted =
            sameKey(key, "Driver") && !value.isEmpty()
                ? QLatin1Char('{') + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}')
                : QuoteOdbcValue(value);
        // Duplicate keys are all written, in their order.
        parts << key + QLatin1Char('=') + quoted;
    }
    return parts.join(QLatin1Char(';'));
}

// Only the first Data Source is used; later ones are neither used nor reported, while every other
// key goes into ignored. The result is empty when no Data Source is given.
QString MapSqliteConnection(const ConnectionString& cs, QStringList& ignored)
{
    QString file;
    bool taken = false;
    for (const auto& [key, value] : cs.pairs()) {
        if (isAdoOnly(key))
            continue;
        if (sameKey(key, "Data Source")) {
            if (!taken)
                file = value;
            // This is set even for an empty value, so "Data Source=;Data Source=x" yields an empty
            // file name.
            taken = true;
        } else {
            ignored << key;
        }
    }
    return file;
}

} // namespace platform::db
