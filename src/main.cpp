// The program's entry and composition root: the features register what the shell and the layers below
// it need from them, then the application object runs.
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/ShellFeatures.h"
#include "app/core/CTH_Log.h"
#include "browser/PreviewTemplate.h"
#include "browser/dialogs/OptionsSheetAdapter.h"
#include "cameras/CD_CompressorChoose.h"
#include "cameras/LiveXHost.h"
#include "cameras/core/Camera.h"
#include "platform/shell/SignalExit.h"
#include "platform/video/VideoLibrary.h"

#include <QApplication>

namespace {

// The one place where features are wired: into the shell through its ShellFeatures, into the video
// layer through its dialogs.
void RegisterFeatures()
{
    ShellFeatures features;
    features.previewTemplate = &browser::CreatePreviewTemplate;
    features.optionsSheet = &browser::CreateOptionsSheet;
    features.liveVideoHost = &CreateLiveXVideoHost;
    features.camerasForRegistration = [](const QString& terminal, const QString& event) {
        return CamerasForRegistration(g_mapCameras, terminal, event);
    };
    C_QuorvanelApp::SetFeatures(std::move(features));

    platform::video::SetSaveOptionsDialog(&ChooseSaveOptions);
    platform::video::SetMessageHandler(&ShowVideoMessage);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The program ends through its exit command only; a hidden main window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    RegisterFeatures();

    // The session ending the program takes the path of "Kraj", so that ExitInstance runs. When the main
    // thread is blocked and that exit has not finished 5 s after the signal, the log gets its END line
    // from the watchdog and the process ends.
    platform::shell::SignalExit signalExit;
    signalExit.SetWatchdog(std::chrono::seconds(5), [](int) { CTH_Log::WriteEndLineNow(); });
    signalExit.Install();
    QObject::connect(&signalExit, &platform::shell::SignalExit::exitRequested, &application, [] {
        if (theApp.m_pMainWnd)
            theApp.OnCmdMsg(ids::ID_APP_EXIT);
        else
            QCoreApplication::quit();
    });

    return platform::framework::AfxWinMain(theApp);
}
