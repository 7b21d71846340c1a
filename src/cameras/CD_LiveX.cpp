#include "cameras/CD_LiveX.h"

#include "ResourceIds.h"
#include "platform/livex/LiveXIds.h"

#include <QUuid>

QString g_strSnapshotPath;
int g_nLiveXCamera = 0;
bool g_bLiveXDisconnected = false;

CD_LiveX::CD_LiveX(QWidget* parent) : CDialog(ids::IDD_LIVEX_HOST, parent) {}

CD_LiveX::~CD_LiveX() = default;

QWidget* CD_LiveX::CreateControl(const platform::resources::DialogControl& control, QWidget* parent)
{
    if (control.id != IDC_LIVEX)
        return CDialog::CreateControl(control, parent);
    const QUuid clsid(control.text);
    m_liveX.CreateControl(clsid.isNull() ? platform::livex::CLSID_LiveX : clsid);
    // The control draws nothing of its own here; its place in the dialog is kept.
    return new QWidget(parent);
}

bool CD_LiveX::Create(QWidget* parent)
{
    if (!CDialog::Create(parent))
        return false;
    if (!m_liveX.HasControl())
        m_liveX.CreateControl(platform::livex::CLSID_LiveX);
    hide();
    return m_liveX.HasControl();
}
