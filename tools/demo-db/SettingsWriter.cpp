/*
 * Stores the settings through platform::profile::Profile under the Settings section. Only a
 * non-empty ConnectionString counts as an existing setup, so an empty one is overwritten even
 * without reset.
 */
#include "SettingsWriter.h"

#include "platform/profile/Profile.h"

SettingsWriter::Result SettingsWriter::write(const QString& connection, const QString& photoFolder, int photoStorage,
                                             bool reset)
{
    platform::profile::Profile profile;
    const QString section = QStringLiteral("Settings");
    if (!reset && !profile.GetProfileString(section, QStringLiteral("ConnectionString")).isEmpty())
        return Result::Kept;

    // A folder that already ends in a slash is left unchanged, and an empty one becomes "/".
    QString folder = photoFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The && chain stops at the first failed write. Keys written before it stay written, later
    // ones are left untouched, and Failed does not say which key failed.
    const bool written = profile.WriteProfileString(section, QStringLiteral("ConnectionString"), connection)
                         && profile.WriteProfileString(section, QStringLiteral("PhotoFolder"), folder)
                         && profile.WriteProfileInt(section, QStringLiteral("PhotoStorage"), photoStorage);
    return written ? Result::Written : Result::Failed;
}
