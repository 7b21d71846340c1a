#include "platform/profile/Profile.h"

#include "platform/core/Logging.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace platform::profile {

namespace {

// A name of names that equals wanted exactly, else one that equals it without regard to case.
QString findName(const QStringList& names, const QString& wanted)
{
    if (names.contains(wanted))
        return wanted;
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return wanted;
}

} // namespace

Profile::Profile(QString organization, QString application)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organization, application))
{
}

Profile::~Profile() = default;

QString Profile::resolveKey(const QString& section, const QString& entry) const
{
    const QString group = findName(m_settings->childGroups(), section);
    m_settings->beginGroup(group);
    const QString name = findName(m_settings->childKeys(), entry);
    m_settings->endGroup();
    return group + QLatin1Char('/') + name;
}

int Profile::GetProfileInt(const QString& section, const QString& entry, int def) const
{
    const QVariant value = m_settings->value(resolveKey(section, entry));
    if (!value.isValid() || value.typeId() == QMetaType::QByteArray)
        return def;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : def;
}

QString Profile::GetProfileString(const QString& section, const QString& entry, const QString& def) const
{
    const QVariant value = m_settings->value(resolveKey(section, entry));
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        // An unquoted text with commas, as a hand-edited file may hold.
        return value.toStringList().join(QStringLiteral(", "));
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toString();
    default:
        return def;
    }
}

std::optional<QByteArray> Profile::GetProfileBinary(const QString& section, const QString& entry) const
{
    const QVariant value = m_settings->value(resolveKey(section, entry));
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

bool Profile::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    m_settings->setValue(resolveKey(section, entry), value);
    return sync();
}

bool Profile::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    m_settings->setValue(resolveKey(section, entry), value);
    return sync();
}

bool Profile::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    m_settings->setValue(resolveKey(section, entry), value);
    return sync();
}

QString Profile::fileName() const
{
    return m_settings->fileName();
}

QString Profile::settingsFolder(const QString& organization, const QString& application)
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    return QFileInfo(settings.fileName()).absolutePath();
}

bool Profile::sync()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcQuorvanel) << "cannot write the settings file" << m_settings->fileName();
        return false;
    }
    return true;
}

} // namespace platform::profile
