/*
 * Reads and writes a profile section that holds a count and numbered file entries. Reading accepts
 * only entries whose names rebuild exactly from their number and whose number lies below the
 * count. It takes them in number order and drops empty and repeated paths. Writing stores the
 * count and renumbers the entries from 0 in one call.
 */
#include "cameras/core/AutoLoadList.h"

#include "app/core/SettingsKeys.h"
#include "platform/profile/Profile.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
const QString kSection = QLatin1String(settings::kAutoLoadSection);
const QString kCount = QLatin1String(settings::kAutoLoadCount);

// The number n of an entry that the profile finds as "File n" (names ignore case), or -1.
int EntryNumber(const QString& name)
{
    // Computed once: the position of "%1" in the pattern, which is where the number starts in
    // every entry name.
    static const qsizetype prefix = QString::fromLatin1(settings::kAutoLoadFile).indexOf(QLatin1String("%1"));
    bool ok = false;
    const int number = name.mid(prefix).toInt(&ok);
    // The rebuild check rejects padded or trailing text: "File 07" reads as 7 but rebuilds as
    // "File 7", so it gives -1.
    return ok && number >= 0 && AutoLoadFileEntry(number).compare(name, Qt::CaseInsensitive) == 0 ? number : -1;
}
} // namespace

QString AutoLoadFileEntry(int number)
{
    return QString::fromLatin1(settings::kAutoLoadFile).arg(number);
}

QStringList ReadAutoLoadList(const platform::profile::Profile& profile)
{
    const int count = profile.GetProfileInt(kSection, kCount, 0);
    // Only the entries the section holds are read: a damaged count costs nothing.
    std::vector<int> numbers;
    for (const QString& name : profile.GetProfileEntries(kSection)) {
        const int number = EntryNumber(name);
        // Numbers at or past the count are ignored; with a count of 3, File 0 and File 2 are kept
        // but File 5 is not.
        if (number >= 0 && number < count)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    // Names that differ only in case give the same number, and unique keeps one of them.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList names;
    names.reserve(static_cast<qsizetype>(numbers.size()));
    for (const int number : numbers)
        names.append(AutoLoadFileEntry(number));

    QStringList paths;
    QSet<QString> seen;
    for (const QString& path : profile.GetProfileStrings(kSection, names)) {
        // The first entry to hold a path wins; later repeats and empty values are skipped.
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        paths.append(path);
    }
    return paths;
}

void WriteAutoLoadList(platform::profile::Profile& profile, const AutoLoadMap& map)
{
    QList<std::pair<QString, QString>> values;
    values.reserve(map.size() + 1);
    // The count comes first, and ReadAutoLoadList ignores entries at or past it, so any older
    // higher-numbered entries left in the section are not read back.
    values.append({kCount, QString::number(map.size())});
    int number = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.append({AutoLoadFileEntry(number++), it.key()});
    profile.WriteProfileStrings(kSection, values);
}
