// Per-user protection of secrets kept in the settings (a key file beside the settings file).
#pragma once

#include <QString>

#include <optional>

namespace platform::protect {

// Prefix of every protected value.
inline constexpr char ProtectedPrefix[] = "qvprot1:";

// The protected form of plain ("qvprot1:" + base64 of nonce and box); nullopt when the key cannot be
// made or read, with the reason in *error. Creates the key file on first use.
std::optional<QString> Protect(const QString& plain, QString* error = nullptr);

// The plain text of a protected value; nullopt when the text is not a protected value or does not
// open, with the reason in *error.
std::optional<QString> Unprotect(const QString& stored, QString* error = nullptr);

// True when stored carries the prefix of a protected value.
bool IsProtected(const QString& stored);

// The plain value of a stored setting: unprotected, or the text as it stands when it is not protected;
// nullopt when a protected value does not open, with the reason in *error.
std::optional<QString> ReadSecret(const QString& stored, QString* error = nullptr);

// The key file (Quorvanel.key in the folder of the settings file).
QString KeyFilePath();

} // namespace platform::protect
