// The application object: start-up and exit hooks, message filter, profile, document manager.
#pragma once

#include "CCmdTarget.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QEvent;
class QObject;
class QWidget;

namespace platform::profile {
class Profile;
}

namespace platform::framework {

class CDocument;
class CMultiDocTemplate;

// Not a QApplication: main() creates the QApplication, then drives this object (AfxWinMain).
// Handles command 57665 (exit: closes the main window).
class CWinApp : public CCmdTarget
{
public:
    // An empty name is taken from string 57344 when the profile is selected.
    explicit CWinApp(QString appName = {});
    ~CWinApp() override;

    virtual bool InitInstance(); // base: true
    virtual int ExitInstance();  // base: 0
    // Sees every event of the application before its receiver; true swallows it.
    // Base: offers it to the main window when that is a CMDIFrameWnd.
    virtual bool PreTranslateMessage(QObject* watched, QEvent* event);

    // Installs PreTranslateMessage as an application-wide event filter (idempotent).
    void InstallMessageFilter();
    // Installs the filter, runs the event loop, then returns ExitInstance().
    int Run();

    // Selects the profile "<key>/<m_pszAppName>"; the profile functions work from then on.
    void SetRegistryKey(const QString& key);
    int GetProfileInt(const QString& section, const QString& entry, int def) const;
    QString GetProfileString(const QString& section, const QString& entry, const QString& def = {}) const;
    std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& entry) const;
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);
    platform::profile::Profile* GetProfile() const { return m_profile.get(); }

    // Document manager; the application owns the templates.
    void AddDocTemplate(CMultiDocTemplate* pTemplate);
    const QList<CMultiDocTemplate*>& GetDocTemplates() const { return m_templates; }
    // Opens a document with the first template.
    CDocument* OpenDocumentFile(const QString& path);
    void OnFileNew();
    bool SaveAllModified(); // false when the user cancelled
    void CloseAllDocuments(bool bEndSession);
    void OnAppExit();

    QWidget* m_pMainWnd = nullptr; // not owned
    QString m_pszAppName;
    QString m_pszRegistryKey;
    QString m_pszProfileName;

private:
    class Filter;
    std::unique_ptr<platform::profile::Profile> m_profile;
    QList<CMultiDocTemplate*> m_templates;
    std::unique_ptr<Filter> m_filter;
};

// The application object constructed last and not yet destroyed, or nullptr.
CWinApp* AfxGetApp();

// InstallMessageFilter, InitInstance; on failure ExitInstance's code, else Run().
int AfxWinMain(CWinApp& app);

} // namespace platform::framework
