// The settings file's text as [Section] groups of key=value lines, kept line by line so that a change
// rewrites only its own line. Values use the escapes of Qt's INI format, so QSettings reads them alike.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace platform::profile {

struct ProfileValue
{
    // Other: a value of a kind the profile does not use (@Variant(...), @Invalid() and the like).
    enum class Kind { Text, Binary, Other };

    Kind kind = Kind::Text;
    QString text;
    QByteArray bytes;

    static ProfileValue fromText(QString text) { return {Kind::Text, std::move(text), {}}; }
    static ProfileValue fromBytes(QByteArray bytes) { return {Kind::Binary, {}, std::move(bytes)}; }

    bool operator==(const ProfileValue&) const = default;
};

class ProfileDocument
{
public:
    explicit ProfileDocument(const QByteArray& text = {});

    // Section and entry names match exactly, else without regard to case; of equal names the last
    // line wins.
    std::optional<ProfileValue> value(const QString& section, const QString& entry) const;
    // The names of the section's entries in the order of the text, each once (as first written).
    QStringList entries(const QString& section) const;
    // Several values of one section, each as value() finds it, in one pass over the text.
    std::vector<std::optional<ProfileValue>> values(const QString& section, const QStringList& entries) const;

    // Replaces the value of the entry's line; a new entry goes after the last entry of its section,
    // a new section at the end of the text.
    void setValue(const QString& section, const QString& entry, const ProfileValue& value);
    // Sets several values of one section in order, as setValue() sets each, in one pass.
    void setValues(const QString& section, const std::vector<std::pair<QString, ProfileValue>>& values);

    QByteArray text() const;

    // The text of a value on its line: what QSettings writes for a string or a byte array.
    static QByteArray encodeValue(const ProfileValue& value);
    // A value as the user wrote it: whole-quoted values and backslash escapes as QSettings writes
    // them are decoded; anything else stands as written (no ';' comments, no comma lists).
    static ProfileValue decodeValue(QByteArray text);

private:
    struct Line
    {
        enum class Kind { Other, Section, Entry };

        QByteArray raw; // without its line end
        QByteArray end;
        Kind kind = Kind::Other;
        QString section; // the section the line belongs to (its own name for a header)
        QString name;    // the entry's name
        qsizetype valueStart = 0;
    };

    // A section's entries by name as find() matches them: the last line of an exact name, else the
    // last line of a name equal without regard to case.
    struct EntryIndex
    {
        QHash<QString, std::size_t> exact;
        QHash<QString, std::size_t> folded;

        void add(const QString& name, std::size_t line);
        std::optional<std::size_t> find(const QString& entry) const;
    };

    static Line parseLine(QByteArray raw, QByteArray end, const QString& section);
    EntryIndex indexSection(const QString& group) const;
    std::optional<QString> resolveSection(const QString& section) const;
    std::optional<std::size_t> find(const QString& section, const QString& entry) const;
    QByteArray lineEnd() const;

    std::vector<Line> m_lines;
};

} // namespace platform::profile
