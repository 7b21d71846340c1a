/*
 * AfxWinMain installs the event filter and runs InitInstance; Run then enters the Qt event loop
 * and returns ExitInstance. Each constructor sets the one global pointer behind AfxGetApp. The
 * profile functions go through a Profile object that only SetRegistryKey creates. The document
 * templates collected here are owned and deleted by the application object.
 */
#include "CWinApp.h"

#include "CMDIFrameWnd.h"
#include "CMultiDocTemplate.h"
#include "platform/profile/Profile.h"
#include "platform/resources/ResourceModule.h"

#include "ResourceIds.h"

#include <QApplication>
#include <QWidget>

namespace platform::framework {

namespace {
CWinApp* g_app = nullptr;
}

// Forwards each event seen by the application-wide filter to the virtual PreTranslateMessage, so
// an override there sees it.
class CWinApp::Filter : public QObject
{
public:
    explicit Filter(CWinApp& app) : m_app(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_app.PreTranslateMessage(watched, event); }

private:
    CWinApp& m_app;
};

CWinApp::CWinApp(QString appName) : m_pszAppName(std::move(appName))
{
    g_app = this;
    AddCommand(ids::ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp()
{
    // The filter leaves the application before the unique_ptr member deletes it; the qApp check
    // covers an application object that outlives QApplication.
    if (m_filter && qApp)
        qApp->removeEventFilter(m_filter.get());
    qDeleteAll(m_templates);
    // Clears the global only when a later CWinApp has not replaced it.
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    return 0;
}

bool CWinApp::PreTranslateMessage(QObject* watched, QEvent* event)
{
    if (auto* frame = qobject_cast<CMDIFrameWnd*>(m_pMainWnd))
        return frame->PreTranslateMessage(watched, event);
    return false;
}

void CWinApp::InstallMessageFilter()
{
    if (m_filter || !qApp)
        return;
    m_filter = std::make_unique<Filter>(*this);
    qApp->installEventFilter(m_filter.get());
}

int CWinApp::Run()
{
    InstallMessageFilter();
    QApplication::exec();
    return ExitInstance();
}

int AfxWinMain(CWinApp& app)
{
    // The filter is already active while InitInstance builds windows; the call inside Run then
    // does nothing.
    app.InstallMessageFilter();
    if (!app.InitInstance())
        return app.ExitInstance();
    return app.Run();
}

void CWinApp::SetRegistryKey(const QString& key)
{
    // An empty name is filled from the title string before it becomes the profile name; a second
    // call replaces the profile object.
    if (m_pszAppName.isEmpty())
        m_pszAppName = platform::resources::LoadStringRes(ids::AFX_IDS_APP_TITLE);
    m_pszRegistryKey = key;
    m_pszProfileName = m_pszAppName;
    m_profile = std::make_unique<platform::profile::Profile>(key, m_pszProfileName);
}

int CWinApp::GetProfileInt(const QString& section, const QString& entry, int def) const
{
    // Before SetRegistryKey every read returns its default (or nullopt) and every write returns
    // false.
    return m_profile ? m_profile->GetProfileInt(section, entry, def) : def;
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry, const QString& def) const
{
    return m_profile ? m_profile->GetProfileString(section, entry, def) : def;
}

std::optional<QByteArray> CWinApp::GetProfileBinary(const QString& section, const QString& entry) const
{
    return m_profile ? m_profile->GetProfileBinary(section, entry) : std::nullopt;
}

bool CWinApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return m_profile && m_profile->WriteProfileInt(section, entry, value);
}

bool CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return m_profile && m_profile->WriteProfileString(section, entry, value);
}

bool CWinApp::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    return m_profile && m_profile->WriteProfileBinary(section, entry, value);
}

void CWinApp::AddDocTemplate(CMultiDocTemplate* pTemplate)
{
    if (pTemplate && !m_templates.contains(pTemplate))
        m_templates.append(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    return m_templates.isEmpty() ? nullptr : m_templates.first()->OpenDocumentFile(path);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.isEmpty())
        m_templates.first()->OpenDocumentFile();
}

bool CWinApp::SaveAllModified()
{
    for (CMultiDocTemplate* docTemplate : std::as_const(m_templates)) {
        // Stops at the first template whose save is cancelled; templates after it are not asked.
        if (!docTemplate->SaveAllModified())
            return false;
    }
    return true;
}

void CWinApp::CloseAllDocuments(bool bEndSession)
{
    for (CMultiDocTemplate* docTemplate : std::as_const(m_templates))
        docTemplate->CloseAllDocuments(bEndSession);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

} // namespace platform::framework
