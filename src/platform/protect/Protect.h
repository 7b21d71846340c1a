// Per-user protection of secrets kept in the settings (a key file beside the settings file).
#pragma once

#include <QString>

#include <optional>

namespace platform::protect {

// Prefix of every protected value.
inline constexpr char ProtectedPrefix[] = "qvprot1:";

// Returns the protected form of plain ("qvprot1:" + base64 of nonce and box); an empty string when the
// key cannot be made or read. Creates the key file on first use.
QString protect(const QString& plain);

// The plain text of a protected value; nullopt when the text is not a protected value or does not open.
std::optional<QString> unprotect(const QString& stored);

// True when stored carries the prefix of a protected value.
bool isProtected(const QString& stored);

// The plain value of a stored setting: unprotected, or the text as it stands when it is not protected.
// A protected value that does not open gives an empty string.
QString readSecret(const QString& stored);

// The key file (Quorvanel.key in the folder of the settings file).
QString keyFilePath();

} // namespace platform::protect
