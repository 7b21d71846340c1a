#include "SettingsWriter.h"

#include <QSettings>

SettingsWriter::Result SettingsWriter::write(const QString& connection, const QString& photoFolder,
                                             int photoStorage, bool reset)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tivalmor"),
                       QStringLiteral("Quorvanel"));
    settings.beginGroup(QStringLiteral("Settings"));
    if (!reset && !settings.value(QStringLiteral("ConnectionString")).toString().isEmpty())
        return Result::Kept;

    QString folder = photoFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    settings.setValue(QStringLiteral("ConnectionString"), connection);
    settings.setValue(QStringLiteral("PhotoFolder"), folder);
    settings.setValue(QStringLiteral("PhotoStorage"), photoStorage);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError ? Result::Written : Result::Failed;
}
