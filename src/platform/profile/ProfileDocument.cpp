/*
 * Parses QSettings-style INI text into lines that keep their raw bytes and line ends, so text()
 * gives the input back unchanged until something is written. Each line is tagged as a section
 * header, an entry or other, and carries the section it falls in. Lookups match a section or an
 * entry by exact name first, then without regard to case. Writes replace only the value part of an
 * entry's raw bytes, or insert new lines after a section's last line. Keys, section names and
 * values use QSettings' escaping in both directions.
 */
#include "platform/profile/ProfileDocument.h"

#include <QSet>
#include <QStringView>

#include <algorithm>
#include <iterator>

namespace platform::profile {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Expects a hex digit; other characters give a meaningless number, so callers test isHexDigit
// first.
int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return ch - 'A' + 10;
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// The characters encodeKey writes unchanged.
bool isKeyCharacter(char16_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-'
           || ch == '.';
}

// A key as QSettings writes it: "/" becomes "\", anything but letters, digits and "_-." is %XX or %UXXXX.
QByteArray encodeKey(const QString& key)
{
    QByteArray result;
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == '/') {
            result += '\\';
        } else if (isKeyCharacter(ch)) {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += kHexDigits[ch / 16];
            result += kHexDigits[ch % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += kHexDigits[(ch >> shift) & 0xF];
        }
    }
    return result;
}

// The reverse of encodeKey; a "%" that starts no valid escape stands as written.
QString decodeKey(const QByteArray& key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar ch = decoded.at(i);
        if (ch == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        // A '%' as the last character cannot start an escape and is copied.
        if (ch != QLatin1Char('%') || i == decoded.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        // "%U" takes four hex digits, a plain "%" takes two.
        if (decoded.at(first) == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // A slice that would run past the end is not parsed; whenever ok stays false, the '%' is
        // kept and decoding goes on with the next character.
        const ushort code =
            first + digits <= decoded.size() ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += ch;
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// An empty name means the root and is written [General]. A section literally named general, in any
// case, is written [%General] so it is not read back as the root.
QByteArray encodeSection(const QString& section)
{
    QByteArray name = encodeKey(section);
    if (name.isEmpty())
        name = "General";
    else if (name.compare("general", Qt::CaseInsensitive) == 0)
        name = "%General";
    return '[' + name + ']';
}

// "[General]" holds the entries outside any section, "[%General]" a section of that name.
QString sectionName(const QByteArray& inner)
{
    if (inner.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    // mid(1) drops the '%' and keeps the name as the file spells it.
    if (inner.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(inner.mid(1));
    return decodeKey(inner);
}

// QSettings' escaping of a string: C escapes, \xHH for control characters (and, in byte arrays, for
// everything past ASCII), UTF-8 otherwise; quoted when it holds ";", "," or "=" or starts or ends
// with a blank.
QByteArray escapeString(const QString& text, bool utf8)
{
    QByteArray result;
    QString run;
    const auto flush = [&] {
        result += run.toUtf8();
        run.clear();
    };
    bool needsQuotes = false;
    // Set after \0 or a \x escape, since a hex digit right after one could be read as part of it;
    // such a digit is escaped in turn.
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            flush();
            // Example: the character 0x01 followed by "A" is written \x1\x41.
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        const char* escape = nullptr;
        switch (ch) {
        case '\0':
            escape = "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            escape = "\\a";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\v':
            escape = "\\v";
            break;
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        default:
            // In byte arrays (utf8 false), every character from 0x7F up is written as \x with its
            // hex code; in strings, only control characters are.
            if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
                flush();
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (utf8) {
                // Plain characters of a string gather in run and are turned into UTF-8 together at
                // the next escape or at the end.
                run += c;
            } else {
                // Printable ASCII of a byte array goes in as single bytes.
                result += char(ch);
            }
        }
        if (escape) {
            flush();
            result += escape;
        }
    }
    flush();
    // The test is on the escaped bytes, so a leading tab, already written as \t, needs no quotes;
    // only a space at either end does.
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' '))) {
        result.prepend('"');
        result.append('"');
    }
    return result;
}

// Decodes the escapes that escapeString writes. A backslash that starts none of them stands as
// written, so a hand-written value keeps it.
QString unescape(QByteArrayView text)
{
    // Each escape letter with the character it stands for.
    static constexpr char kSimple[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                          {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString result;
    qsizetype runStart = 0;
    // Bytes between escapes are decoded as one UTF-8 run, from runStart up to end.
    const auto flush = [&](qsizetype end) { result += QString::fromUtf8(text.sliced(runStart, end - runStart)); };
    qsizetype i = 0;
    while (i < text.size()) {
        // A lone backslash at the very end stays in the run.
        if (text[i] != '\\' || i + 1 == text.size()) {
            ++i;
            continue;
        }
        const char ch = text[i + 1];
        const auto simple =
            std::find_if(std::begin(kSimple), std::end(kSimple), [ch](const char(&code)[2]) { return code[0] == ch; });
        qsizetype next = i + 2;
        char32_t code = 0;
        if (simple != std::end(kSimple)) {
            code = char32_t(uchar(simple[0][1]));
        } else if (ch == 'x' && next < text.size() && isHexDigit(uchar(text[next]))) {
            // Hex digits are taken for as long as they last, keeping the low 16 bits; example:
            // \x41 gives 'A'.
            for (; next < text.size() && isHexDigit(uchar(text[next])); ++next)
                code = (code << 4 | char32_t(hexValue(text[next]))) & 0xFFFF;
        } else if (ch >= '0' && ch <= '7') {
            code = char32_t(ch - '0');
            // Octal digits are taken likewise; example: \101 gives 1·64 + 0·8 + 1 = 65, 'A'.
            for (; next < text.size() && text[next] >= '0' && text[next] <= '7'; ++next)
                code = (code << 3 | char32_t(text[next] - '0')) & 0xFFFF;
        } else {
            // An unknown escape stays in the run, backslash included.
            ++i;
            continue;
        }
        flush(i);
        result += QChar(char16_t(code));
        i = next;
        runStart = next;
    }
    flush(text.size());
    return result;
}

// The typed value behind a decoded text, as QSettings marks it.
ProfileValue classify(const QString& text)
{
    if (text.startsWith(QLatin1Char('@'))) {
        // Only a text ending in ')' can carry a type marker. "@@" stands for a literal leading
        // '@', as encodeValue writes it.
        if (text.endsWith(QLatin1Char(')'))) {
            if (text.startsWith(QLatin1String("@ByteArray(")))
                return ProfileValue::fromBytes(text.sliced(11).chopped(1).toLatin1());
            if (text.startsWith(QLatin1String("@String(")))
                return ProfileValue::fromText(text.sliced(8).chopped(1));
            // Types that are not decoded here become Kind::Other, with no text or bytes.
            for (const char* other : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(", "@Invalid("}) {
                if (text.startsWith(QLatin1String(other)))
                    return {ProfileValue::Kind::Other, {}, {}};
            }
        }
        if (text.startsWith(QLatin1String("@@")))
            return ProfileValue::fromText(text.sliced(1));
    }
    return ProfileValue::fromText(text);
}

} // namespace

// Splits at '\n' and keeps each line's end as "\n", "\r\n" or nothing for a last line without one,
// so text() gives the same bytes back. Each line starts in the section of the line before it.
ProfileDocument::ProfileDocument(const QByteArray& text)
{
    QString section;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype newline = text.indexOf('\n', pos);
        const qsizetype stop = newline < 0 ? text.size() : newline;
        QByteArray raw = text.sliced(pos, stop - pos);
        QByteArray end = newline < 0 ? QByteArray() : QByteArray("\n");
        if (raw.endsWith('\r')) {
            raw.chop(1);
            end.prepend('\r');
        }
        m_lines.push_back(parseLine(std::move(raw), std::move(end), section));
        section = m_lines.back().section;
        // A text ending in '\n' gets no empty line after it, because pos then reaches the size and
        // the loop stops.
        pos = stop + 1;
    }
}

ProfileDocument::Line ProfileDocument::parseLine(QByteArray raw, QByteArray end, const QString& section)
{
    Line line{std::move(raw), std::move(end), Line::Kind::Other, section, {}, 0};
    const QByteArray& text = line.raw;
    // A UTF-8 byte order mark at the start of the line is skipped.
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // Blank lines and ';' or '#' comments stay Kind::Other but keep the current section.
    if (i == text.size() || text[i] == ';' || text[i] == '#')
        return line;
    if (text[i] == '[') {
        // An unclosed header still names a section, as QSettings reads it.
        const qsizetype close = text.indexOf(']', i + 1);
        const QByteArray inner = (close < 0 ? text.mid(i + 1) : text.mid(i + 1, close - i - 1)).trimmed();
        line.kind = Line::Kind::Section;
        line.section = sectionName(inner);
        return line;
    }
    const qsizetype equals = text.indexOf('=', i);
    // A line without '=' or with an empty key is kept as Other.
    if (equals < 0)
        return line;
    const QByteArray key = text.mid(i, equals - i).trimmed();
    if (key.isEmpty())
        return line;
    line.kind = Line::Kind::Entry;
    line.name = decodeKey(key);
    // valueStart points past the '=' and any blanks after it, so a write keeps "key = " as written
    // and replaces only what follows.
    line.valueStart = equals + 1;
    while (line.valueStart < text.size() && isBlank(text[line.valueStart]))
        ++line.valueStart;
    return line;
}

// Headers and entries both carry their section. An exact match anywhere wins; otherwise the first
// case-insensitive match in file order is used.
std::optional<QString> ProfileDocument::resolveSection(const QString& section) const
{
    std::optional<QString> folded;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Other)
            continue;
        if (line.section == section)
            return section;
        if (!folded && line.section.compare(section, Qt::CaseInsensitive) == 0)
            folded = line.section;
    }
    return folded;
}

std::optional<std::size_t> ProfileDocument::find(const QString& section, const QString& entry) const
{
    const std::optional<QString> group = resolveSection(section);
    if (!group)
        return std::nullopt;
    std::optional<std::size_t> exact;
    std::optional<std::size_t> folded;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind != Line::Kind::Entry || line.section != *group)
            continue;
        // Later lines overwrite earlier ones, so the last exact match wins, and without one the
        // last case-insensitive match.
        if (line.name == entry)
            exact = i;
        else if (line.name.compare(entry, Qt::CaseInsensitive) == 0)
            folded = i;
    }
    return exact ? exact : folded;
}

std::optional<ProfileValue> ProfileDocument::value(const QString& section, const QString& entry) const
{
    const std::optional<std::size_t> index = find(section, entry);
    if (!index)
        return std::nullopt;
    const Line& line = m_lines[*index];
    return decodeValue(line.raw.mid(line.valueStart));
}

QStringList ProfileDocument::entries(const QString& section) const
{
    QStringList names;
    const std::optional<QString> group = resolveSection(section);
    if (!group)
        return names;
    QSet<QString> seen;
    for (const Line& line : m_lines) {
        // Only exact repeats are dropped, keeping the first place; names that differ in case are
        // both listed.
        if (line.kind == Line::Kind::Entry && line.section == *group && !seen.contains(line.name)) {
            seen.insert(line.name);
            names.append(line.name);
        }
    }
    return names;
}

void ProfileDocument::EntryIndex::add(const QString& name, std::size_t line)
{
    // Inserting under a key that is already there replaces its line, so with repeated names the
    // last one added wins, as in find.
    exact.insert(name, line);
    folded.insert(name.toCaseFolded(), line);
}

std::optional<std::size_t> ProfileDocument::EntryIndex::find(const QString& entry) const
{
    if (const auto it = exact.constFind(entry); it != exact.constEnd())
        return *it;
    if (const auto it = folded.constFind(entry.toCaseFolded()); it != folded.constEnd())
        return *it;
    return std::nullopt;
}

// Indexes the section's entries in line order, so values() looks each name up without scanning all
// lines again.
ProfileDocument::EntryIndex ProfileDocument::indexSection(const QString& group) const
{
    EntryIndex index;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Kind::Entry && m_lines[i].section == group)
            index.add(m_lines[i].name, i);
    }
    return index;
}

std::vector<std::optional<ProfileValue>> ProfileDocument::values(const QString& section,
                                                                 const QStringList& entries) const
{
    // One slot per requested name; nullopt stays where the name or the whole section is missing.
    std::vector<std::optional<ProfileValue>> result(static_cast<std::size_t>(entries.size()));
    const std::optional<QString> group = resolveSection(section);
    if (!group)
        return result;
    const EntryIndex index = indexSection(*group);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (const std::optional<std::size_t> line = index.find(entries[i]))
            result[static_cast<std::size_t>(i)] = decodeValue(m_lines[*line].raw.mid(m_lines[*line].valueStart));
    }
    return result;
}

void ProfileDocument::setValues(const QString& section, const std::vector<std::pair<QString, ProfileValue>>& values)
{
    auto next = values.cbegin();
    // A section that is not there yet comes with its first entry.
    if (next != values.cend() && !resolveSection(section)) {
        setValue(section, next->first, next->second);
        ++next;
    }
    if (next == values.cend())
        return;
    // resolveSection now finds the section, whether it was already there or was just created.
    const QString group = *resolveSection(section);
    EntryIndex index = indexSection(group);
    // New entries go after the section's last line, in the order given; until then they are
    // numbered on from the end of the text.
    std::size_t after = 0;
    // after ends on the section's last header or entry, across all the places it appears in the
    // file.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Line::Kind::Other && m_lines[i].section == group)
            after = i;
    }
    const QByteArray end = lineEnd();
    std::vector<Line> added;
    for (; next != values.cend(); ++next) {
        const auto& [entry, value] = *next;
        const QByteArray encoded = encodeValue(value);
        if (const std::optional<std::size_t> at = index.find(entry)) {
            // An index past m_lines points at a line queued in added, so a name given twice
            // updates its queued line instead of adding another.
            Line& line = *at < m_lines.size() ? m_lines[*at] : added[*at - m_lines.size()];
            line.raw = line.raw.left(line.valueStart) + encoded;
            continue;
        }
        const QByteArray key = encodeKey(entry);
        // Example: with 10 lines and nothing queued, the first new entry is indexed as 10 and sits
        // in added[0].
        index.add(entry, m_lines.size() + added.size());
        // valueStart is the key's size plus one, just past the '='.
        added.push_back(Line{key + '=' + encoded, end, Line::Kind::Entry, group, entry, key.size() + 1});
    }
    if (added.empty())
        return;
    // If the line before the insertion was the text's last one and had no end, it gets one, so the
    // new lines start on lines of their own.
    if (m_lines[after].end.isEmpty())
        m_lines[after].end = end;
    // All new lines go in with one insert, in the order given.
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(after + 1), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
}

void ProfileDocument::setValue(const QString& section, const QString& entry, const ProfileValue& value)
{
    const QByteArray encoded = encodeValue(value);
    if (const std::optional<std::size_t> index = find(section, entry)) {
        Line& line = m_lines[*index];
        line.raw = line.raw.left(line.valueStart) + encoded;
        return;
    }

    const QByteArray end = lineEnd();
    const QByteArray key = encodeKey(entry);
    Line added{key + '=' + encoded, end, Line::Kind::Entry, section, entry, key.size() + 1};
    // For an existing section, the new entry takes the section's name as the file spells it.
    if (const std::optional<QString> group = resolveSection(section)) {
        // After the last entry (or the header) of the section's last occurrence.
        std::size_t after = 0;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind != Line::Kind::Other && m_lines[i].section == *group)
                after = i;
        }
        if (m_lines[after].end.isEmpty())
            m_lines[after].end = end;
        added.section = *group;
        m_lines.insert(m_lines.begin() + std::ptrdiff_t(after + 1), std::move(added));
        return;
    }

    // A new section goes at the end, after a blank line unless the text already ends with one.
    if (!m_lines.empty()) {
        if (m_lines.back().end.isEmpty())
            m_lines.back().end = end;
        if (!m_lines.back().raw.trimmed().isEmpty())
            m_lines.push_back(Line{{}, end, Line::Kind::Other, m_lines.back().section, {}, 0});
    }
    m_lines.push_back(Line{encodeSection(section), end, Line::Kind::Section, section, {}, 0});
    m_lines.push_back(std::move(added));
}

QByteArray ProfileDocument::text() const
{
    QByteArray result;
    // Lines that were never changed come back byte for byte.
    for (const Line& line : m_lines)
        result += line.raw + line.end;
    return result;
}

// New lines copy the first line end found, so a CRLF file stays CRLF; a text with none gets "\n".
QByteArray ProfileDocument::lineEnd() const
{
    for (const Line& line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return "\n";
}

QByteArray ProfileDocument::encodeValue(const ProfileValue& value)
{
    switch (value.kind) {
    case ProfileValue::Kind::Text:
        // A string holding NUL is wrapped as @String(...), and a leading '@' is doubled so that
        // classify does not take it for a type marker.
        if (value.text.contains(QChar(0)))
            return escapeString(QLatin1String("@String(") + value.text + QLatin1Char(')'), true);
        if (value.text.startsWith(QLatin1Char('@')))
            return escapeString(QLatin1Char('@') + value.text, true);
        return escapeString(value.text, true);
    case ProfileValue::Kind::Binary:
        // The bytes pass through fromLatin1 one character each, and with utf8 false everything
        // past ASCII is escaped.
        return escapeString(QLatin1String("@ByteArray(") + QString::fromLatin1(value.bytes) + QLatin1Char(')'), false);
    case ProfileValue::Kind::Other:
        break;
    }
    // Kind::Other cannot be written back and becomes @Invalid().
    return "@Invalid()";
}

ProfileValue ProfileDocument::decodeValue(QByteArray text)
{
    text = text.trimmed();
    // Quoted only when the first quote's partner closes the whole value.
    bool quoted = false;
    // Escaped characters are stepped over in pairs, so \" does not close the quote. Example:
    // "a\"b" counts as quoted and loses its outer quotes, while "a" "b" does not and is unescaped
    // whole, quotes included.
    if (text.size() >= 2 && text.front() == '"') {
        qsizetype i = 1;
        while (i < text.size() && text[i] != '"')
            i += text[i] == '\\' ? 2 : 1;
        quoted = i == text.size() - 1;
    }
    return classify(quoted ? unescape(QByteArrayView(text).sliced(1, text.size() - 2)) : unescape(text));
}

} // namespace platform::profile
