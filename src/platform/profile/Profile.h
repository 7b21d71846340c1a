// The program's profile: sections and values under the user's settings file.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& def = {}) const;
    std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& entry) const;

    // Each write is synced to disk; true only when the settings file then holds the value.
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);

    // The settings file (for example ~/.config/Tivalmor/Quorvanel.conf).
    QString fileName() const;

    // The folder of the settings file of the given profile, whether or not the file exists yet.
    static QString settingsFolder(const QString& organization = QStringLiteral("Tivalmor"),
                                  const QString& application = QStringLiteral("Quorvanel"));

private:
    std::optional<ProfileValue> read(const QString& section, const QString& entry) const;
    bool write(const QString& section, const QString& entry, const ProfileValue& value);

    QString m_fileName;
};

} // namespace platform::profile
