#include "app/C_WndHidden.h"

#include "app/C_MainFrame.h"
#include "platform/core/Logging.h"

C_WndHidden::C_WndHidden()
    : QWidget(nullptr, Qt::Tool)
{
    setAttribute(Qt::WA_DontShowOnScreen);
    connect(&m_channel, &platform::instance::ActivationChannel::activateRequested, this,
            [this] { OnActivateInstance(); });
}

C_WndHidden::~C_WndHidden() = default;

bool C_WndHidden::Create(const QString& strTitle)
{
    setWindowTitle(strTitle);
    return m_channel.listen(strTitle);
}

long C_WndHidden::OnActivateInstance()
{
    qCDebug(lcQuorvanel) << "activation requested";
    if (m_pMainFrame)
        m_pMainFrame->OnShowMainWindow();
    return 0;
}
