#include "app/QuorvanelApp.h"

#include "ResourceIds.h"
#include "app/CD_DelayStart.h"
#include "app/CD_Lock.h"
#include "app/C_MainFrame.h"
#include "app/LiveVideoHost.h"
#include "app/OptionsSheet.h"
#include "app/ProgramNotifier.h"
#include "app/ShellFileTypes.h"
#include "app/core/CCommandLineInfoQN.h"
#include "app/core/CTH_Log.h"
#include "app/core/RestartDelayed.h"
#include "app/core/SettingsKeys.h"
#include "platform/core/Logging.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/MessageBox.h"
#include "platform/instance/ActivationChannel.h"
#include "platform/instance/InstanceLock.h"
#include "platform/net/Net.h"
#include "platform/protect/Protect.h"
#include "platform/resources/ResourceModule.h"
#include "platform/shell/SplashWnd.h"
#include "platform/shell/TaskbarNotifier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <cstdlib>
#include <optional>
#include <utility>

using namespace platform::framework;
using platform::resources::LoadStringRes;
using platform::resources::ResourceModule;

int g_nNoPhotoBitmap = 0;
int g_bStorePhoto = 0;
int g_bGetUserData = 0;
int g_bCheckCommServer = 0;
int g_nCheckCommSeconds = 0;
int g_bAutoPreview = 0;

C_QuorvanelApp theApp;

namespace {

ShellFeatures& RegisteredFeatures()
{
    static ShellFeatures features;
    return features;
}

constexpr int kActivationTimeoutMs = 500;
// How long a second start keeps trying to reach an instance that holds the lock.
constexpr int kActivationWaitMs = 3000;
constexpr int kActivationRetryMs = 100;

// The program's sliding notice, for a start that ends before it has a main frame: nobody has to
// answer it. Returns when it has slid out again.
void ShowPassingNotice(const QString& text)
{
    platform::shell::CTaskbarNotifier notifier;
    CreateProgramNotifier(notifier, nullptr);
    ShowProgramNotice(notifier, text);
    const QDeadlineTimer deadline(5000);
    while (notifier.CurrentState() != platform::shell::CTaskbarNotifier::State::Hidden && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A stored secret, protected or plain. One that does not open (the key lost or replaced) reads as
// empty; the log is told which value, never its content.
QString ReadSecret(const QString& stored, const char* name, QStringList& log)
{
    QString reason;
    if (const std::optional<QString> plain = platform::protect::ReadSecret(stored, &reason))
        return *plain;
    const QString text = QStringLiteral("!!! WARNING: the saved \"%1\" cannot be read and is taken as empty: %2")
                             .arg(QLatin1String(name), reason);
    qCWarning(lcQuorvanel).noquote() << text;
    log.append(text);
    return {};
}

// Called on the log thread when the log cannot be opened. The box is queued to the GUI thread, so
// the log thread goes on at once.
void ShowLogError(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        qCWarning(lcQuorvanel).noquote() << text;
        return;
    }
    QMetaObject::invokeMethod(
        app, [text] { AfxMessageBox(text, MB_ICONERROR | MB_OK); }, Qt::QueuedConnection);
}

} // namespace

// What start-up created, so that exit releases only that.
struct C_QuorvanelApp::StartState
{
    std::unique_ptr<platform::instance::InstanceLock> instanceLock; // held until the process ends
    std::unique_ptr<ResourceModule> language;                       // stays loaded until the process ends
    QPointer<C_MainFrame> mainFrame;
    std::unique_ptr<ILiveVideoHost> liveVideoHost;
    bool bComStarted = false;
    bool bSocketsStarted = false;
    QStringList pendingLog; // settings and database reports made before the log thread runs
    int nExitCode = 0;      // the process's exit code after a start-up that failed on purpose
};

C_QuorvanelApp::C_QuorvanelApp() : m_start(std::make_unique<StartState>())
{
    // QtSql's list of connections is made on first use; made now, it outlives this static object,
    // whose m_db is closed when the process ends.
    platform::db::PrepareConnectionRegistry();
    AddCommand(ids::ID_APP_ABOUT, this, &C_QuorvanelApp::OnAppAbout);
    AddCommand(ids::ID_VIEW_CLOSEALL, this, &C_QuorvanelApp::OnCloseAll);
    AddCommand(ids::ID_VIEW_OPTIONS, this, &C_QuorvanelApp::OnOptions);
    AddCommand(ids::ID_VIEW_PREVIEW, this, &C_QuorvanelApp::OnViewPreview);
    AddCommand(ids::ID_LANGUAGE_ENGLISH, this, &C_QuorvanelApp::OnLanguageEnglish);
    AddCommand(ids::ID_LANGUAGE_SERBIAN, this, &C_QuorvanelApp::OnLanguageSerbian);
    AddUpdateCommandUI(ids::ID_LANGUAGE_ENGLISH, this, &C_QuorvanelApp::OnUpdateLanguageEnglish);
    AddUpdateCommandUI(ids::ID_LANGUAGE_SERBIAN, this, &C_QuorvanelApp::OnUpdateLanguageSerbian);
}

C_QuorvanelApp::~C_QuorvanelApp() = default;

ShellFeatures C_QuorvanelApp::SetFeatures(ShellFeatures features)
{
    return std::exchange(RegisteredFeatures(), std::move(features));
}

const ShellFeatures& C_QuorvanelApp::Features()
{
    return RegisteredFeatures();
}

bool C_QuorvanelApp::InitInstance()
{
    // First the single instance: a second start asks the first to show itself and ends at once.
    switch (CheckSingleInstance()) {
    case InstanceCheck::First:
        break;
    case InstanceCheck::Activated:
        std::_Exit(0);
    case InstanceCheck::Failed:
        m_start->nExitCode = EXIT_FAILURE;
        return false;
    }
    if (!StartServices())
        return false;
    ReadProfile();
    OpenDatabaseAndLog();
    if (!CreateMainFrame())
        return false;
    if (!RunCommandLine())
        return false;
    return ShowMainWindow();
}

bool C_QuorvanelApp::StartServices()
{
    // The menus are Qt's own: no menu kit settings to make. The splash is enabled here and shown by the
    // main frame; the browser's placeholder for a missing checkpoint photo is set.
    platform::shell::CSplashWnd::EnableSplash(true);
    g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
    // The component layer's result is ignored; the socket layer must start.
    m_start->bComStarted = platform::net::CoInitialize();
    if (!platform::net::WSAStartup(2, 2))
        return false;
    m_start->bSocketsStarted = true;
    // The bold menu font of the browser's value labels.
    m_fontMenuBold = QApplication::font("QMenu");
    m_fontMenuBold.setWeight(QFont::Bold);
    // No control containment to enable: the live-video host creates its controls itself.
    return true;
}

void C_QuorvanelApp::ReadProfile()
{
    // The profile; the recent-file list is never shown.
    SetRegistryKey(QLatin1String(settings::kRegistryKey));
    // The program's folder, the option globals' fixed values, then the settings.
    m_strAppFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    g_bStorePhoto = 0;
    g_bGetUserData = 0;
    g_bCheckCommServer = 0;
    g_bAutoPreview = 1;
    ReadSettings();
}

void C_QuorvanelApp::OpenDatabaseAndLog()
{
    // The resource language, then the first database open. Database failures go to the log; those of
    // the first open wait for its thread.
    LoadLanguage();
    platform::db::CADODatabase::SetErrorReporter([this](const QString& text) {
        if (m_pLogThread)
            PostLog(m_pLogThread, text);
        else
            m_start->pendingLog << text;
    });
    if (!m_strConnection.isEmpty())
        m_db.Open(m_strConnection, QString(), QString());
    // The log thread. Without it the program runs unlogged: posts to a null thread are dropped.
    CTH_Log::SetErrorReporter(ShowLogError);
    m_pLogThread = CTH_Log::Start();
    if (!m_pLogThread) {
        qCWarning(lcQuorvanel) << "log thread not started";
        platform::db::CADODatabase::SetErrorReporter({});
    }
    for (const QString& text : std::exchange(m_start->pendingLog, {}))
        PostLog(m_pLogThread, text);
}

bool C_QuorvanelApp::CreateMainFrame()
{
    // The one document template; its menu icons come with the frame's toolbar (shared actions).
    const auto& createTemplate = Features().previewTemplate;
    m_pPreviewTemplate = createTemplate ? createTemplate() : nullptr;
    if (!m_pPreviewTemplate) {
        qCWarning(lcQuorvanel) << "no preview template registered";
        return false;
    }
    AddDocTemplate(m_pPreviewTemplate);
    // The main frame, created hidden.
    auto* frame = new C_MainFrame;
    if (!frame->LoadFrame(ids::IDR_MAINFRAME)) {
        delete frame;
        return false;
    }
    m_start->mainFrame = frame;
    // What the frame's creation posted is handled before it becomes the main window.
    QCoreApplication::processEvents();
    m_pMainWnd = frame;
    m_pPreviewTemplate->SetMDIFrame(frame);
    return true;
}

bool C_QuorvanelApp::RunCommandLine()
{
    // The preview's document type for the desktop.
    RegisterShellFileTypes();
    // The command line. A delayed start counts down here; "Kraj" from the tray may end the program meanwhile.
    ParseCommandLine();
    return MainFrameAlive();
}

bool C_QuorvanelApp::ShowMainWindow()
{
    // The hidden live-video host (a failure is logged and start-up goes on).
    CreateLiveXHost();
    // The main window, then the first preview window.
    m_start->mainFrame->show();
    qCDebug(lcQuorvanel) << "main window shown";
    OpenPreviewAtStart();
    // The workstation lock, when the command line asked for one.
    if (m_nLockDelay > 0) {
        CD_Lock dlg;
        dlg.m_nSeconds = m_nLockDelay;
        dlg.DoModal();
    }
    // The start has succeeded unless "Kraj" ended the program meanwhile.
    return MainFrameAlive();
}

C_QuorvanelApp::InstanceCheck C_QuorvanelApp::CheckSingleInstance()
{
    using platform::instance::ActivationChannel;
    using platform::instance::InstanceLock;
    m_start->instanceLock = std::make_unique<InstanceLock>(QLatin1String(settings::kMutexName));
    switch (m_start->instanceLock->state()) {
    case InstanceLock::State::Locked:
        return InstanceCheck::First;
    case InstanceLock::State::Failed: {
        const QString reason = m_start->instanceLock->errorString();
        qCCritical(lcQuorvanel).noquote() << "single-instance lock failed:" << reason;
        AfxMessageBox(LoadStringRes(ids::IDS_INSTANCE_LOCK_FAILED).arg(reason), MB_ICONERROR | MB_OK);
        return InstanceCheck::Failed;
    }
    case InstanceLock::State::HeldElsewhere:
        break;
    }
    // The running instance may still be starting: its channel opens with its main frame.
    const QDeadlineTimer deadline(kActivationWaitMs);
    QString error;
    for (;;) {
        if (ActivationChannel::sendActivate(kActivationTimeoutMs, QLatin1String(settings::kActivationWindowTitle),
                                            &error))
            return InstanceCheck::Activated;
        if (deadline.hasExpired())
            break;
        QThread::msleep(kActivationRetryMs);
    }
    qCCritical(lcQuorvanel).noquote() << "the running instance does not answer:" << error;
    ShowPassingNotice(LoadStringRes(ids::IDS_INSTANCE_NO_ANSWER));
    return InstanceCheck::Failed;
}

void C_QuorvanelApp::ReadSettings()
{
    m_strPhotoFolder = GetProfileString(settings::kSectionName, QLatin1String(settings::kPhotoFolder), m_strAppFolder);
    m_nPhotoStorage = GetProfileInt(settings::kSectionName, QLatin1String(settings::kPhotoStorage), 1);
    m_strConnection = ReadSecret(GetProfileString(settings::kSectionName, QLatin1String(settings::kConnectionString)),
                                 settings::kConnectionString, m_start->pendingLog);
    m_strUserSQL = GetProfileString(settings::kSectionName, QLatin1String(settings::kSQL));
    m_strDateTimeField = GetProfileString(settings::kSectionName, QLatin1String(settings::kDateTimeField));
    m_strNameField = GetProfileString(settings::kSectionName, QLatin1String(settings::kNameField));
    m_strMediaIDField = GetProfileString(settings::kSectionName, QLatin1String(settings::kMediaIDField));
    m_strEventField = GetProfileString(settings::kSectionName, QLatin1String(settings::kEventField));
    m_strTerminalField = GetProfileString(settings::kSectionName, QLatin1String(settings::kTerminalField));
    m_strDepartmentField = GetProfileString(settings::kSectionName, QLatin1String(settings::kDepartmentField));
    m_strPhotoField = GetProfileString(settings::kSectionName, QLatin1String(settings::kPhotoField));
    m_bNoPhoto = GetProfileInt(settings::kSectionName, QLatin1String(settings::kNoPhoto), 0) != 0;
    m_bImagePath = GetProfileInt(settings::kSectionName, QLatin1String(settings::kImagePath), 0) != 0;
    m_strTable = GetProfileString(settings::kSectionName, QLatin1String(settings::kTable));
    m_nUserDbMode = 0;
    m_nDatabaseType = 0;
    m_nLanguage = GetProfileInt(settings::kSectionName, QLatin1String(settings::kLanguage), 0);
    m_nStartLanguage = m_nLanguage;
    m_strUsername = GetProfileString(settings::kSectionName, QLatin1String(settings::kUsername),
                                     QLatin1String(settings::kDefaultUsername));
    m_strPassword = ReadSecret(GetProfileString(settings::kSectionName, QLatin1String(settings::kPassword)),
                               settings::kPassword, m_start->pendingLog);
}

void C_QuorvanelApp::LoadLanguage()
{
    if (m_nLanguage == 0)
        return;
    // A missing library leaves the built-in Serbian resources, without a message.
    m_start->language = ResourceModule::loadLibrary(QStringLiteral("English.so"));
    if (m_start->language)
        ResourceModule::setCurrent(m_start->language.get());
}

void C_QuorvanelApp::RegisterShellFileTypes()
{
    const ShellFileTypes types(m_pPreviewTemplate->GetDocString(CMultiDocTemplate::filterExt),
                               m_pPreviewTemplate->GetDocString(CMultiDocTemplate::regFileTypeId),
                               m_pPreviewTemplate->GetDocString(CMultiDocTemplate::regFileTypeName));
    const QString dataHome = ShellFileTypes::DataHome();
    if (!types.Register(QCoreApplication::applicationFilePath(), dataHome))
        qCWarning(lcQuorvanel) << "the preview file type could not be registered";
    else
        ShellFileTypes::UpdateDesktopDatabases(dataHome);
}

void C_QuorvanelApp::ParseCommandLine()
{
    CCommandLineInfoQN cmdInfo;
    // "Kraj" (or a signal) during a countdown destroys the main window: the countdown ends at once, and
    // a further one does not start.
    cmdInfo.onDelayedStart = [this](int nSeconds) {
        if (MainFrameAlive())
            CD_DelayStart::RunCountdown(nSeconds, [this] { return !MainFrameAlive(); });
    };
    cmdInfo.onLockDelay = [this](int nSeconds) { m_nLockDelay = nSeconds; };
    ::ParseCommandLine(cmdInfo, QCoreApplication::arguments().mid(1));
}

void C_QuorvanelApp::CreateLiveXHost()
{
    // Without a registered host the program runs as an installation without the control.
    const auto& createHost = Features().liveVideoHost;
    m_start->liveVideoHost = createHost ? createHost() : nullptr;
    if (m_start->liveVideoHost && m_start->liveVideoHost->Create(m_pMainWnd))
        return;
    m_start->liveVideoHost.reset();
    PostLog(m_pLogThread, QStringLiteral("!!! WARNING: Geovision OCX control is not registered."));
}

void C_QuorvanelApp::DestroyLiveVideoHost()
{
    if (m_start->liveVideoHost) {
        m_start->liveVideoHost->Destroy();
        m_start->liveVideoHost.reset();
    }
}

bool C_QuorvanelApp::MainFrameAlive() const
{
    return m_start->mainFrame && !m_start->mainFrame->IsDestroyed();
}

C_MainFrame* C_QuorvanelApp::GetMainFrame() const
{
    return MainFrameAlive() ? m_start->mainFrame.data() : nullptr;
}

bool C_QuorvanelApp::PreTranslateMessage(QObject* watched, QEvent* event)
{
    // The splash takes input of the event loops only (the message loop and the modal dialogs run in
    // it); the hand-pumped dispatch of start-up and of the delayed-start countdown passes it on.
    if (QThread::currentThread()->loopLevel() > 0 && platform::shell::CSplashWnd::FilterSplashMessage(event))
        return true;
    return CWinApp::PreTranslateMessage(watched, event);
}

int C_QuorvanelApp::ExitInstance()
{
    // The frame is gone before exit; one still standing (a failed start) goes now.
    DestroyLiveVideoHost();
    delete m_start->mainFrame.data();
    if (!m_strConnection.isEmpty() || m_db.IsOpen())
        m_db.Close();
    platform::db::CADODatabase::SetErrorReporter({});
    if (m_start->bComStarted) {
        platform::net::CoUninitialize();
        m_start->bComStarted = false;
    }
    if (m_start->bSocketsStarted) {
        platform::net::WSACleanup();
        m_start->bSocketsStarted = false;
    }
    if (m_pLogThread) {
        // The thread does not delete itself: the wait holds a valid object.
        m_pLogThread->Stop();
        m_pLogThread.reset();
    }
    const int result = CWinApp::ExitInstance();
    return m_start->nExitCode != 0 ? m_start->nExitCode : result;
}

bool C_QuorvanelApp::OpenPreviewAtStart()
{
    if (g_bAutoPreview && m_pPreviewTemplate)
        m_pPreviewTemplate->OpenDocumentFile(QString(), true);
    return true;
}

bool C_QuorvanelApp::RestartDelayed()
{
    return ::RestartDelayed();
}

QStringList C_QuorvanelApp::CamerasForRegistration(const QString& terminal, const QString& event) const
{
    const auto& names = Features().camerasForRegistration;
    return names ? names(terminal, event) : QStringList();
}
