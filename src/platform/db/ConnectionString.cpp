/*
 * Parses "key=value;..." text into an ordered list of pairs and writes it back as text. A second
 * list runs beside the pairs and records which values were written in braces. parse fills both
 * lists together, and set and remove keep them the same length, because toString reads each pair's
 * flag at the same index. Every lookup goes through findKey, which takes the first match, so a
 * duplicate key reads as its first occurrence while remove drops them all.
 */
#include "platform/db/ConnectionString.h"

namespace platform::db {

namespace {

// Trims only the key asked for and compares it without regard to case against the stored keys as
// they stand; returns -1 when no key matches.
int findKey(const QList<QPair<QString, QString>>& pairs, const QString& key)
{
    const QString wanted = key.trimmed();
    for (int i = 0; i < pairs.size(); ++i) {
        if (pairs.at(i).first.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Reads a value wrapped in open/close (a doubled close stands for itself); pos ends after it.
QString readWrapped(const QString& text, qsizetype& pos, QChar close)
{
    QString value;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == close) {
            if (pos + 1 < text.size() && text.at(pos + 1) == close) {
                value += c;
                pos += 2;
                continue;
            }
            ++pos;
            return value;
        }
        value += c;
        ++pos;
    }
    // Text with no closing character yields everything after the opening one, and pos ends at the
    // text's size.
    return value;
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), pos);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), pos);
        // An '=' lying beyond the next ';' belongs to a later segment: in "flag;a=1", semi is 4
        // and eq is 6, so "flag" is skipped and parsing resumes at "a".
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A segment without '=' carries no pair.
            if (semi < 0)
                break;
            pos = semi + 1;
            continue;
        }
        const QString key = text.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        // Blanks are skipped first, so a value written as "key = {x}" is still recognised as
        // braced.
        while (pos < n && text.at(pos).isSpace())
            ++pos;
        QString value;
        bool braced = false;
        if (pos < n && (text.at(pos) == QLatin1Char('{') || text.at(pos) == QLatin1Char('"'))) {
            // A quoted value is not flagged, so toString wraps it in braces only when its content
            // needs them.
            braced = text.at(pos) == QLatin1Char('{');
            value = readWrapped(text, pos, braced ? QLatin1Char('}') : QLatin1Char('"'));
            // Text between the closing character and the next ';' is dropped: "a={x}y;b=2" gives a
            // the value "x".
            const qsizetype next = text.indexOf(QLatin1Char(';'), pos);
            pos = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = text.indexOf(QLatin1Char(';'), pos);
            const qsizetype end = next < 0 ? n : next;
            value = text.mid(pos, end - pos).trimmed();
            // This can leave pos at n + 1 past the end, which also ends the loop.
            pos = end + 1;
        }
        // A segment with an empty key, such as "=x", adds nothing.
        if (!key.isEmpty()) {
            result.m_pairs.append({key, value});
            result.m_braced.append(braced);
        }
    }
    return result;
}

bool ConnectionString::contains(const QString& key) const
{
    return findKey(m_pairs, key) >= 0;
}

QString ConnectionString::value(const QString& key) const
{
    const int i = findKey(m_pairs, key);
    return i < 0 ? QString() : m_pairs.at(i).second;
}

void ConnectionString::remove(const QString& key)
{
    // The search is repeated after each removal because removeAt shifts later indexes; both lists
    // lose the same index.
    for (int i = findKey(m_pairs, key); i >= 0; i = findKey(m_pairs, key)) {
        m_pairs.removeAt(i);
        m_braced.removeAt(i);
    }
}

void ConnectionString::set(const QString& key, const QString& value)
{
    const int i = findKey(m_pairs, key);
    if (i >= 0) {
        // Only the first matching pair changes and keeps its braced flag; any later duplicates
        // stay as they were.
        m_pairs[i].second = value;
        return;
    }
    m_pairs.append({key, value});
    m_braced.append(false);
}

QString ConnectionString::toString() const
{
    QStringList parts;
    for (int i = 0; i < m_pairs.size(); ++i) {
        const QString& value = m_pairs.at(i).second;
        // Wrapping keeps a value from being cut at ';', from being misread as wrapped, or from
        // losing the edge blanks that parse trims, e.g. " a" becomes "k={ a}".
        const bool wrap = m_braced.at(i) || value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
                          || value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('"'))
                          || value != value.trimmed();
        if (wrap) {
            QString escaped = value;
            // Only '}' is doubled, because readWrapped reads "}}" inside braces as a single '}'.
            escaped.replace(QLatin1String("}"), QLatin1String("}}"));
            parts << m_pairs.at(i).first + QLatin1String("={") + escaped + QLatin1Char('}');
        } else {
            parts << m_pairs.at(i).first + QLatin1Char('=') + value;
        }
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace platform::db
