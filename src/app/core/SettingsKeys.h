// Names of the program's settings: registry key, profile, section and value names.
#pragma once

#include <QString>

namespace settings {

inline constexpr char kRegistryKey[] = "Tivalmor";
inline constexpr char kProfile[] = "Quorvanel";
inline constexpr char kSection[] = "Settings";
// The section as the profile's functions take it.
inline const QString kSectionName = QString::fromLatin1(kSection);

inline constexpr char kPhotoFolder[] = "PhotoFolder";
inline constexpr char kPhotoStorage[] = "PhotoStorage";
inline constexpr char kConnectionString[] = "ConnectionString";
inline constexpr char kSQL[] = "SQL";
inline constexpr char kDateTimeField[] = "DateTimeField";
inline constexpr char kNameField[] = "NameField";
inline constexpr char kMediaIDField[] = "MediaIDField";
inline constexpr char kEventField[] = "EventField";
inline constexpr char kTerminalField[] = "TerminalField";
inline constexpr char kDepartmentField[] = "DepartmentField";
inline constexpr char kPhotoField[] = "PhotoField";
inline constexpr char kNoPhoto[] = "NoPhoto";
inline constexpr char kImagePath[] = "ImagePath";
inline constexpr char kTable[] = "Table";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kUsername[] = "Username";
inline constexpr char kPassword[] = "Password";
inline constexpr char kCheckTervix[] = "CheckTervix";
inline constexpr char kCheckTervixSeconds[] = "CheckTervixSeconds";
inline constexpr char kStorePhoto[] = "StorePhoto";
inline constexpr char kGetUserData[] = "GetUserData";
inline constexpr char kAutoPreview[] = "AutoPreview";
inline constexpr char kQNPlacement[] = "QNPlacement";
inline constexpr char kQNBars[] = "QNBars";
inline constexpr char kDateFrom[] = "DateFrom";
inline constexpr char kDateTo[] = "DateTo";
inline constexpr char kTimeFrom[] = "TimeFrom";
inline constexpr char kTimeTo[] = "TimeTo";

// The auto-load list: its own section, a count and the numbered files "File 0", "File 1" ...
inline constexpr char kAutoLoadSection[] = "AutoLoad";
inline constexpr char kAutoLoadCount[] = "Count";
inline constexpr char kAutoLoadFile[] = "File %1";

// Single instance: the lock named after the mutex, the activation endpoint's title.
inline constexpr char kMutexName[] = "QuorvanelMutex";
inline constexpr char kActivationWindowTitle[] = "95AD2878-14B5-43B5-BF14-173B00D2E398";

// Default of "Username".
inline constexpr char kDefaultUsername[] = "tivalmor";

} // namespace settings
