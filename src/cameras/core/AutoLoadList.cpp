#include "cameras/core/AutoLoadList.h"

#include "app/core/SettingsKeys.h"
#include "platform/profile/Profile.h"

#include <QSet>

namespace {
const QString kSection = QLatin1String(settings::kAutoLoadSection);
const QString kCount = QLatin1String(settings::kAutoLoadCount);
} // namespace

QString AutoLoadFileEntry(int number)
{
    return QString::fromLatin1(settings::kAutoLoadFile).arg(number);
}

QStringList ReadAutoLoadList(const platform::profile::Profile& profile)
{
    const int count = qMin(profile.GetProfileInt(kSection, kCount, 0), kMaxAutoLoadFiles);
    QStringList paths;
    QSet<QString> seen;
    for (int i = 0; i < count; ++i) {
        const QString path = profile.GetProfileString(kSection, AutoLoadFileEntry(i));
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        paths.append(path);
    }
    return paths;
}

void WriteAutoLoadList(platform::profile::Profile& profile, const AutoLoadMap& map)
{
    profile.WriteProfileInt(kSection, kCount, static_cast<int>(map.size()));
    int number = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        profile.WriteProfileString(kSection, AutoLoadFileEntry(number++), it.key());
}
