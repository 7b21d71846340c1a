// The auto-load list in the profile: section "AutoLoad", "Count" and "File 0" ... "File n-1".
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform::profile {
class Profile;
}

// The set of paths, in ascending order of the paths; the values are always 0.
using AutoLoadMap = QMap<QString, int>;

// The stored paths in the order of their numbers below "Count"; missing and empty values are skipped,
// and a path stored twice comes once, at its first place. A missing, negative or non-numeric "Count"
// gives none. The read is bound by the entries the section holds, not by "Count".
QStringList ReadAutoLoadList(const platform::profile::Profile& profile);

// Writes "Count" and the paths in the map's order as "File 0" onwards, in one write of the settings
// file. Values at or past the new count are left as they are.
void WriteAutoLoadList(platform::profile::Profile& profile, const AutoLoadMap& map);

QString AutoLoadFileEntry(int number);
