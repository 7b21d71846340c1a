// The application object: start-up, exit, settings held for the whole program, application commands.
#pragma once

#include "app/ShellFeatures.h"
#include "platform/db/ADODatabase.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CWinApp.h"

#include <QFont>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class CTH_Log;
class C_MainFrame;

namespace platform::framework {
class CCmdUI;
}

class C_QuorvanelApp : public platform::framework::CWinApp
{
public:
    C_QuorvanelApp();
    ~C_QuorvanelApp() override;

    // Registers what the features give the shell; returns what was registered before. A feature left
    // empty is absent: no preview window, no options sheet, no live-video host, no camera names.
    static ShellFeatures SetFeatures(ShellFeatures features);
    static const ShellFeatures& Features();

    bool InitInstance() override;
    bool PreTranslateMessage(QObject* watched, QEvent* event) override;

    enum class InstanceCheck {
        First,     // this process holds the lock and starts
        Activated, // the running instance was asked to show itself
        Failed,    // the lock could not be tried, or the running instance does not answer
    };
    // The single-instance check, the first phase of start-up. On Failed the reason has gone to stderr
    // and to the operator.
    InstanceCheck CheckSingleInstance();
    int ExitInstance() override;

    // Opens one untitled preview window when g_bAutoPreview is set; always true.
    bool OpenPreviewAtStart();
    // Shows the options sheet from the given page and saves what was accepted; false on Cancel
    // or when no options sheet is registered.
    bool ShowOptions(int nPage);
    // Starts a second copy of the program with a delayed start of 5 seconds.
    bool RestartDelayed();
    // Names of the cameras assigned to a registration's terminal and event; none without the cameras.
    QStringList CamerasForRegistration(const QString& terminal, const QString& event) const;

    // Message map
    void OnAppAbout();
    void OnCloseAll();
    void OnOptions();
    void OnViewPreview();
    void OnLanguageEnglish();
    void OnLanguageSerbian();
    void OnUpdateLanguageEnglish(platform::framework::CCmdUI* pCmdUI);
    void OnUpdateLanguageSerbian(platform::framework::CCmdUI* pCmdUI);

    // Data model, in declaration order
    std::unique_ptr<CTH_Log> m_pLogThread;
    QString m_strLanguageFolder;
    int m_nLockDelay = 0;
    int m_nLanguage = 0;
    int m_nStartLanguage = 0;
    QFont m_fontMenuBold;
    QMap<QString, int> m_mapAutoLoad;
    QString m_strConnection;
    QString m_strUserSQL;
    int m_nDatabaseType = 0;
    QString m_strPhotoFolder;
    int m_nPhotoStorage = 1;
    platform::db::CADODatabase m_db;
    QString m_strDateTimeField;
    QString m_strNameField;
    QString m_strMediaIDField;
    QString m_strEventField;
    QString m_strTerminalField;
    QString m_strDepartmentField;
    QString m_strPhotoField;
    bool m_bNoPhoto = false;
    bool m_bImagePath = false;
    short m_nUserDbMode = 0;
    QString m_strTable;
    QString m_strUsername;
    QString m_strPassword;
    QString m_strAppFolder;
    platform::framework::CMultiDocTemplate* m_pPreviewTemplate = nullptr;

    // The main frame while it stands; null before start-up made it and after it was destroyed.
    C_MainFrame* GetMainFrame() const;
    // Ends the live-video host, a child of the main window, before the window goes.
    void DestroyLiveVideoHost();

private:
    // The phases of InitInstance, in order, with what each does.
    bool StartServices();      // splash, component and socket layers, menu font
    void ReadProfile();        // profile key, program folder, option defaults, settings
    void OpenDatabaseAndLog(); // language, first database open, log thread
    bool CreateMainFrame();    // preview template, hidden main frame
    bool RunCommandLine();     // shell file types, command line (delayed start)
    bool ShowMainWindow();     // live-video host, main window, first preview, lock

    void ReadSettings();
    void LoadLanguage();
    void RegisterShellFileTypes();
    void ParseCommandLine();
    void CreateLiveXHost();
    bool MainFrameAlive() const;

    struct StartState;
    std::unique_ptr<StartState> m_start;
};

extern C_QuorvanelApp theApp;

// Resource id of the bitmap shown for a missing checkpoint photo.
extern int g_nNoPhotoBitmap;
// Option globals: fixed at start-up, written by every accepted options sheet.
extern int g_bStorePhoto;
extern int g_bGetUserData;
extern int g_bCheckCommServer;
extern int g_nCheckCommSeconds;
extern int g_bAutoPreview;
