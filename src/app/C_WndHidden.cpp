/*
 * Implements the invisible activation window. Create names it and listens on the activation
 * channel under that title. The constructor connects each activateRequested from the channel to
 * OnActivateInstance, which asks the main frame to show itself.
 */
#include "app/C_WndHidden.h"

#include "app/C_MainFrame.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/core/Logging.h"

C_WndHidden::C_WndHidden() : QWidget(nullptr, Qt::Tool)
{
    setAttribute(Qt::WA_DontShowOnScreen);
    connect(&m_channel, &platform::instance::ActivationChannel::activateRequested, this,
            [this] { OnActivateInstance(); });
}

C_WndHidden::~C_WndHidden() = default;

bool C_WndHidden::Create(const QString& strTitle)
{
    setWindowTitle(strTitle);
    if (m_channel.listen(strTitle))
        return true;
    // The program runs on, but no second start can reach it: say so where the operator looks.
    PostLog(theApp.m_pLogThread,
            QStringLiteral("!!! WARNING: activation channel %1 cannot listen: %2")
                .arg(platform::instance::ActivationChannel::serverPath(strTitle), m_channel.errorString()));
    return false;
}

long C_WndHidden::OnActivateInstance()
{
    qCDebug(lcQuorvanel) << "activation requested";
    // Until m_pMainFrame is set, a request is only logged.
    if (m_pMainFrame)
        m_pMainFrame->OnShowMainWindow();
    return 0;
}
