// "key=value;..." connection strings: keys without regard to case, values in {} or "" may hold ';'.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform::db {

class ConnectionString
{
public:
    ConnectionString() = default;
    static ConnectionString parse(const QString& text);

    bool contains(const QString& key) const;
    // The value without its braces or quotes; empty when the key is absent.
    QString value(const QString& key) const;
    void remove(const QString& key);
    void set(const QString& key, const QString& value);

    // The pairs in their order, keys as written.
    const QList<QPair<QString, QString>>& pairs() const { return m_pairs; }

    // "key=value;..." again; a value holding ';', '{' , '}' or '"' or edge blanks is wrapped in {}.
    QString toString() const;

private:
    QList<QPair<QString, QString>> m_pairs;
    QList<bool> m_braced; // the value was written in {}; kept so when the string is written again
};

} // namespace platform::db
