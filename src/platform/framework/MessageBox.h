// Message boxes with Windows-style types and results, and a test seam.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform::framework {

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_RETRYCANCEL = 0x0005;
inline constexpr unsigned MB_ICONERROR = 0x0010;
inline constexpr unsigned MB_ICONHAND = MB_ICONERROR;
inline constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONWARNING = 0x0030;
inline constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;
inline constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Test seam: receives every message box instead of showing it, and returns the chosen button (IDOK ...).
using MessageBoxHook = std::function<int(const QString& text, unsigned type)>;
// Sets the hook (an empty function removes it); returns the previous one.
MessageBoxHook SetMessageBoxForTesting(MessageBoxHook hook);

// Title: the application title (string 57344). Returns the chosen button; Esc or the close box
// gives the cancel button's result (IDCANCEL, IDNO for MB_YESNO, IDOK for MB_OK).
int AfxMessageBox(const QString& text, unsigned type = MB_OK);
int AfxMessageBox(int stringId, unsigned type = MB_OK);
// CWnd::MessageBox: with an owner and a caption (empty: the application title).
int MessageBox(QWidget* owner, const QString& text, const QString& caption = {}, unsigned type = MB_OK);

} // namespace platform::framework
