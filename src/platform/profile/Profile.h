// The program's profile: sections and values under the user's settings file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace platform::profile {

struct ProfileValue;

// Reads and writes the file itself, line by line: lines that a write does not change stay as they
// are, and only a regular file at the path is ever opened.
class Profile
{
public:
    explicit Profile(QString organization = QStringLiteral("Tivalmor"),
                     QString application = QStringLiteral("Quorvanel"));
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Entry names are found without regard to case within their section (an exact match first).
    int GetProfileInt(const QString& section, const QString& entry, int def) const;
    QString GetProfileString(const QString& section, const QString& entry, const QString& def = {}) const;
    std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& entry) const;
    // The names of the entries a section holds, in the file's order, each once.
    QStringList GetProfileEntries(const QString& section) const;
    // Several strings of one section from one read of the file, as GetProfileString reads each.
    QStringList GetProfileStrings(const QString& section, const QStringList& entries, const QString& def = {}) const;

    // Each write is synced to disk; true only when the settings file then holds the value.
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);
    // Several strings of one section (each name once), in order, with one write of the file: true
    // only when the file then holds them all.
    bool WriteProfileStrings(const QString& section, const QList<std::pair<QString, QString>>& values);

    // The settings file (for example ~/.config/Tivalmor/Quorvanel.conf).
    QString FileName() const;

    // The folder of the settings file of the given profile, whether or not the file exists yet.
    static QString SettingsFolder(const QString& organization = QStringLiteral("Tivalmor"),
                                  const QString& application = QStringLiteral("Quorvanel"));

private:
    std::optional<ProfileValue> ReadValue(const QString& section, const QString& entry) const;
    bool WriteValues(const QString& section, const std::vector<std::pair<QString, ProfileValue>>& values);

    QString m_fileName;
};

} // namespace platform::profile
