// The application's commands and the options command.
#include "app/QuorvanelApp.h"

#include "ResourceIds.h"
#include "app/CAboutDlg.h"
#include "app/C_MainFrame.h"
#include "app/OptionsSheet.h"
#include "app/core/CTH_Log.h"
#include "app/core/FormatVersion.h"
#include "app/core/SettingsKeys.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWaitCursor.h"
#include "platform/framework/CommandRouter.h"
#include "platform/framework/MessageBox.h"
#include "platform/protect/Protect.h"
#include "platform/resources/ResourceModule.h"

#include <QFile>

#include <optional>

using namespace platform::framework;
using platform::resources::LoadStringRes;

namespace {

// Version text fixed at build time; OnAppAbout formats it for the about box.
constexpr char kVersion[] = QUORVANEL_VERSION_TEXT;

// Settings names are Latin-1 constants; the profile calls take them as QString.
QString Key(const char* name)
{
    return QLatin1String(name);
}

// Writes a secret in its protected form. A secret is never replaced by an empty value: when it
// cannot be protected, the stored value stays, the operator is told and the log says why.
void WriteSecret(C_QuorvanelApp& app, const char* name, const QString& plain, int nFailureText,
                 std::optional<CWaitCursor>& wait)
{
    QString reason;
    if (const std::optional<QString> stored = platform::protect::Protect(plain, &reason)) {
        app.WriteProfileString(settings::kSectionName, Key(name), *stored);
        return;
    }
    PostLog(app.m_pLogThread,
            QStringLiteral("!!! WARNING: \"%1\" is not saved, the saved value is kept: %2").arg(Key(name), reason));
    // The busy cursor is dropped while the message box waits for the operator. It comes back
    // afterwards, so the caller's later writes still run under it.
    wait.reset();
    AfxMessageBox(LoadStringRes(nFailureText), MB_ICONERROR | MB_OK);
    wait.emplace();
}

// A path the system can open: at most 4,095 bytes, the longest Linux takes.
constexpr qsizetype kMaxPathBytes = 4095;

bool FitsAPath(const QString& folder)
{
    // Counts the bytes of the name in the file-name encoding, trailing slash included: 4,095 bytes
    // pass, 4,096 are refused.
    return QFile::encodeName(folder).size() <= kMaxPathBytes;
}

} // namespace

// Shows the options sheet until it is cancelled or gives an acceptable photo folder, then stores
// the option values and reopens the database. Returns false when no sheet factory is set, the
// factory gives no sheet, or the operator cancels, and true once the settings are written.
bool C_QuorvanelApp::ShowOptions(int nPage)
{
    const auto& createSheet = Features().optionsSheet;
    if (!createSheet)
        return false;
    const std::unique_ptr<IOptionsSheet> sheet = createSheet(ids::IDS_OPTIONS_CAPTION, nullptr, 0);
    if (!sheet)
        return false;

    // A refused folder shows the same sheet object again, on page 1.
    for (int page = nPage;;) {
        sheet->SetActivePage(page);
        if (sheet->DoModal() != IDOK)
            return false;
        std::optional<CWaitCursor> wait;
        wait.emplace();
        // The folder is checked before anything is kept: a sheet refused here and then cancelled
        // leaves the settings and the program as they were.
        QString folder = sheet->GetPhotoFolder();
        // The stored folder always ends in a slash: "/data/photos" becomes "/data/photos/". An
        // empty folder stays empty and is refused.
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // Zero means accepted; any other value is the string id of the message shown.
        const int refusal = folder.isEmpty()     ? ids::IDS_EMPTY_PHOTO_FOLDER
                            : !FitsAPath(folder) ? ids::IDS_FOLDER_TOO_LONG
                                                 : 0;
        if (refusal) {
            wait.reset();
            AfxMessageBox(LoadStringRes(refusal), MB_ICONERROR | MB_OK);
            page = 1;
            continue;
        }
        m_strConnection = sheet->GetConnectionString();
        // The connection string may carry a password: it is stored protected.
        WriteSecret(*this, settings::kConnectionString, m_strConnection, ids::IDS_CONNECTION_NOT_PROTECTED, wait);
        // Photo storage is always written as 0, whatever it held before.
        m_nPhotoStorage = 0;
        m_strPhotoFolder = folder;
        WriteProfileInt(settings::kSectionName, Key(settings::kPhotoStorage), m_nPhotoStorage);
        WriteProfileString(settings::kSectionName, Key(settings::kPhotoFolder), m_strPhotoFolder);
        // User name, password and the global check, photo and preview options are written from
        // their current values; this method does not read them from the sheet.
        WriteProfileString(settings::kSectionName, Key(settings::kUsername), m_strUsername);
        WriteSecret(*this, settings::kPassword, m_strPassword, ids::IDS_PASSWORD_NOT_PROTECTED, wait);
        WriteProfileInt(settings::kSectionName, Key(settings::kCheckTervix), g_bCheckCommServer);
        WriteProfileInt(settings::kSectionName, Key(settings::kCheckTervixSeconds), g_nCheckCommSeconds);
        WriteProfileInt(settings::kSectionName, Key(settings::kStorePhoto), g_bStorePhoto);
        WriteProfileInt(settings::kSectionName, Key(settings::kGetUserData), g_bGetUserData);
        WriteProfileInt(settings::kSectionName, Key(settings::kAutoPreview), g_bAutoPreview);
        break;
    }
    // The database is closed even when the new connection string is empty, so an empty string
    // leaves it closed. Otherwise it is opened with two empty strings for the other arguments.
    m_db.Close();
    if (!m_strConnection.isEmpty())
        m_db.Open(m_strConnection, QString(), QString());
    return true;
}

void C_QuorvanelApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.m_strVersion = FormatVersion(QLatin1String(kVersion));
    aboutDlg.DoModal();
}

void C_QuorvanelApp::OnCloseAll()
{
    // Documents are closed only when SaveAllModified returns true; without a preview template the
    // command does nothing.
    if (m_pPreviewTemplate && m_pPreviewTemplate->SaveAllModified())
        m_pPreviewTemplate->CloseAllDocuments(true);
}

void C_QuorvanelApp::OnOptions()
{
    // Starts on page 0; the result is not used.
    ShowOptions(0);
}

void C_QuorvanelApp::OnViewPreview()
{
    // Opens through the preview template with an empty file name; without a template the command
    // does nothing.
    if (m_pPreviewTemplate)
        m_pPreviewTemplate->OpenDocumentFile(QString(), true);
}

void C_QuorvanelApp::OnLanguageEnglish()
{
    // Both language items are set by hand on the frame's default menu, one checked and one
    // cleared. Without a main frame only the setting changes.
    if (C_MainFrame* frame = GetMainFrame()) {
        CommandRouter::CheckMenuItem(frame->GetDefaultMenuHandle(), ids::ID_LANGUAGE_ENGLISH, true);
        CommandRouter::CheckMenuItem(frame->GetDefaultMenuHandle(), ids::ID_LANGUAGE_SERBIAN, false);
    }
    // Language 1 is English and 0 is Serbian. The restart note shows only when the choice differs
    // from the start language, and any nonzero start value counts as English.
    WriteProfileInt(settings::kSectionName, Key(settings::kLanguage), 1);
    m_nLanguage = 1;
    if (m_nStartLanguage == 0)
        AfxMessageBox(LoadStringRes(ids::IDS_RESTART_LANGUAGE), MB_OK);
}

void C_QuorvanelApp::OnLanguageSerbian()
{
    if (C_MainFrame* frame = GetMainFrame()) {
        CommandRouter::CheckMenuItem(frame->GetDefaultMenuHandle(), ids::ID_LANGUAGE_SERBIAN, true);
        CommandRouter::CheckMenuItem(frame->GetDefaultMenuHandle(), ids::ID_LANGUAGE_ENGLISH, false);
    }
    WriteProfileInt(settings::kSectionName, Key(settings::kLanguage), 0);
    m_nLanguage = 0;
    if (m_nStartLanguage != 0)
        AfxMessageBox(LoadStringRes(ids::IDS_RESTART_LANGUAGE), MB_OK);
}

void C_QuorvanelApp::OnUpdateLanguageEnglish(CCmdUI* pCmdUI)
{
    // Any nonzero language counts as English, matching the restart test in OnLanguageSerbian.
    pCmdUI->SetCheck(m_nLanguage != 0 ? 1 : 0);
}

void C_QuorvanelApp::OnUpdateLanguageSerbian(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nLanguage == 0 ? 1 : 0);
}
