// The application object: start-up, exit, settings held for the whole program, application commands.
#pragma once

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
class ILiveVideoHost;
class IOptionsSheet;
class QWidget;

namespace platform::framework {
class CCmdUI;
}

class C_QuorvanelApp : public platform::framework::CWinApp
{
public:
    // Creates the preview template (document, frame and form of resource 1070).
    using PreviewTemplateFactory = std::function<platform::framework::CMultiDocTemplate*()>;
    // Creates the options sheet: caption string id, parent, start page; the sheet has no Apply button.
    using OptionsSheetFactory =
        std::function<std::unique_ptr<IOptionsSheet>(int captionId, QWidget* parent, int startPage)>;

    // Creates the hidden host of the live-video control (start-up step 21).
    using LiveVideoHostFactory = std::function<std::unique_ptr<ILiveVideoHost>()>;

    C_QuorvanelApp();
    ~C_QuorvanelApp() override;

    static void SetPreviewTemplateFactory(PreviewTemplateFactory factory);
    static void SetOptionsSheetFactory(OptionsSheetFactory factory);
    static void SetLiveVideoHostFactory(LiveVideoHostFactory factory);

    bool InitInstance() override;
    bool PreTranslateMessage(QObject* watched, QEvent* event) override;

    enum class InstanceCheck {
        First,      // this process holds the lock and starts
        Activated,  // the running instance was asked to show itself
        Failed,     // the lock could not be tried, or the running instance does not answer
    };
    // Start-up step 1. On Failed the reason has gone to stderr and to the operator.
    InstanceCheck CheckSingleInstance();
    int ExitInstance() override;

    // Opens one untitled preview window when g_bAutoPreview is set; always true.
    bool OpenPreviewAtStart();
    // Shows the options sheet from the given page and saves what was accepted; false on Cancel
    // or when no sheet factory is set.
    bool ShowOptions(int nPage);
    // Starts a second copy of the program with a delayed start of 5 seconds.
    bool RestartDelayed();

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
