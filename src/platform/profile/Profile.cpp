#include "platform/profile/Profile.h"

#include "platform/core/Logging.h"
#include "platform/core/RegularFile.h"
#include "platform/profile/ProfileDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace platform::profile {

namespace {

// Where QSettings keeps the native-format file of a user profile.
QString SettingsFilePath(const QString& organization, const QString& application)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString org = organization.isEmpty() ? QStringLiteral("Unknown Organization") : organization;
    if (application.isEmpty())
        return folder + QLatin1Char('/') + org + QLatin1String(".conf");
    return folder + QLatin1Char('/') + org + QLatin1Char('/') + application + QLatin1String(".conf");
}

struct SettingsFile
{
    // Unusable: something other than a regular file at the path, or a file that cannot be read.
    enum class State { Missing, Regular, Unusable };

    State state = State::Missing;
    QByteArray text;
    bool writable = false;
};

// Opens nothing but a regular file, and that without blocking, so that a FIFO or a device at the
// path reads as no settings at all.
SettingsFile ReadSettingsFile(const QString& path)
{
    using platform::core::RegularFile;
    SettingsFile file;
    RegularFile opened = RegularFile::open(path, O_RDONLY, RegularFile::Links::Follow);
    if (opened.status() == RegularFile::Status::Missing)
        return file;
    file.state = SettingsFile::State::Unusable;
    std::optional<QByteArray> text = opened.readAll();
    if (!text)
        return file;
    file.text = std::move(*text);
    file.state = SettingsFile::State::Regular;
    // A file without its owner's write bit is read-only even for a user whom access() lets through.
    file.writable = (opened.info().st_mode & S_IWUSR) != 0 && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    return file;
}

// Replaces the file in one step (a temporary file in the same folder, then a rename); QSaveFile keeps
// the file's mode and writes through a symbolic link to its target.
bool ReplaceSettingsFile(const QString& path, const QByteArray& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The settings file's document; an empty one when there is no readable file.
ProfileDocument ReadDocument(const QString& path)
{
    const SettingsFile file = ReadSettingsFile(path);
    return ProfileDocument(file.state == SettingsFile::State::Regular ? file.text : QByteArray());
}

QString TextOf(const std::optional<ProfileValue>& value, const QString& def)
{
    return value && value->kind == ProfileValue::Kind::Text ? value->text : def;
}

} // namespace

Profile::Profile(QString organization, QString application) : m_fileName(SettingsFilePath(organization, application))
{
}

Profile::~Profile() = default;

std::optional<ProfileValue> Profile::ReadValue(const QString& section, const QString& entry) const
{
    const SettingsFile file = ReadSettingsFile(m_fileName);
    if (file.state != SettingsFile::State::Regular)
        return std::nullopt;
    return ProfileDocument(file.text).value(section, entry);
}

bool Profile::WriteValues(const QString& section, const std::vector<std::pair<QString, ProfileValue>>& values)
{
    const SettingsFile file = ReadSettingsFile(m_fileName);
    // A file that cannot be read is never replaced: what it holds would be lost.
    if (file.state == SettingsFile::State::Unusable || (file.state == SettingsFile::State::Regular && !file.writable)) {
        qCWarning(lcQuorvanel) << "cannot write the settings file" << m_fileName;
        return false;
    }
    ProfileDocument document(file.text);
    QStringList entries;
    for (const auto& value : values)
        entries.append(value.first);
    const auto holdsAll = [&](const ProfileDocument& doc) {
        const std::vector<std::optional<ProfileValue>> held = doc.values(section, entries);
        return std::equal(values.cbegin(), values.cend(), held.cbegin(),
                          [](const auto& value, const auto& found) { return found == value.second; });
    };
    if (holdsAll(document))
        return true;
    document.setValues(section, values);
    if (ReplaceSettingsFile(m_fileName, document.text())) {
        const SettingsFile written = ReadSettingsFile(m_fileName);
        if (written.state == SettingsFile::State::Regular && holdsAll(ProfileDocument(written.text)))
            return true;
    }
    qCWarning(lcQuorvanel) << "cannot write the settings file" << m_fileName;
    return false;
}

int Profile::GetProfileInt(const QString& section, const QString& entry, int def) const
{
    const std::optional<ProfileValue> value = ReadValue(section, entry);
    if (!value || value->kind != ProfileValue::Kind::Text)
        return def;
    bool ok = false;
    const int number = value->text.trimmed().toInt(&ok);
    return ok ? number : def;
}

QString Profile::GetProfileString(const QString& section, const QString& entry, const QString& def) const
{
    return TextOf(ReadValue(section, entry), def);
}

QStringList Profile::GetProfileEntries(const QString& section) const
{
    return ReadDocument(m_fileName).entries(section);
}

QStringList Profile::GetProfileStrings(const QString& section, const QStringList& entries, const QString& def) const
{
    QStringList texts;
    texts.reserve(entries.size());
    for (const std::optional<ProfileValue>& value : ReadDocument(m_fileName).values(section, entries))
        texts.append(TextOf(value, def));
    return texts;
}

std::optional<QByteArray> Profile::GetProfileBinary(const QString& section, const QString& entry) const
{
    const std::optional<ProfileValue> value = ReadValue(section, entry);
    if (!value || value->kind != ProfileValue::Kind::Binary)
        return std::nullopt;
    return value->bytes;
}

bool Profile::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteValues(section, {{entry, ProfileValue::fromText(QString::number(value))}});
}

bool Profile::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return WriteValues(section, {{entry, ProfileValue::fromText(value)}});
}

bool Profile::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    return WriteValues(section, {{entry, ProfileValue::fromBytes(value)}});
}

bool Profile::WriteProfileStrings(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    std::vector<std::pair<QString, ProfileValue>> texts;
    texts.reserve(static_cast<std::size_t>(values.size()));
    for (const auto& [entry, text] : values)
        texts.emplace_back(entry, ProfileValue::fromText(text));
    return WriteValues(section, texts);
}

QString Profile::FileName() const
{
    return m_fileName;
}

QString Profile::SettingsFolder(const QString& organization, const QString& application)
{
    return QFileInfo(SettingsFilePath(organization, application)).absolutePath();
}

} // namespace platform::profile
