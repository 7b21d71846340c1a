// The program's entry: the Qt application, the browser's hooks, signals, then the application object.
#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/shell/SignalExit.h"

#if defined(QUORVANEL_WITH_PREVIEW) && __has_include("browser/PreviewTemplate.h")
#include "browser/PreviewTemplate.h"
#define QUORVANEL_PREVIEW_HOOK 1
#endif
#if defined(QUORVANEL_WITH_OPTIONS) && __has_include("browser/dialogs/OptionsSheetFactory.h")
#include "browser/dialogs/OptionsSheetFactory.h"
#define QUORVANEL_OPTIONS_HOOK 1
#endif

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The program ends through its exit command only; a hidden main window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

#ifdef QUORVANEL_PREVIEW_HOOK
    C_QuorvanelApp::SetPreviewTemplateFactory([] { return browser::CreatePreviewTemplate(); });
#endif
#ifdef QUORVANEL_OPTIONS_HOOK
    C_QuorvanelApp::SetOptionsSheetFactory(&browser::CreateOptionsSheet);
#endif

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
