// The program's entry and composition root: the features register what the shell needs from them,
// then the application object runs.
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "browser/PreviewTemplate.h"
#include "browser/dialogs/OptionsSheetAdapter.h"
#include "cameras/CD_CompressorChoose.h"
#include "cameras/LiveXHost.h"
#include "platform/shell/SignalExit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The program ends through its exit command only; a hidden main window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    C_QuorvanelApp::SetPreviewTemplateFactory(&browser::CreatePreviewTemplate);
    C_QuorvanelApp::SetOptionsSheetFactory(&browser::CreateOptionsSheet);
    C_QuorvanelApp::SetLiveVideoHostFactory(&CreateLiveXVideoHost);
    InstallVideoDialogs();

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
