/*
 * Edits an event of a camera's terminal: the camera name and the terminal are exchanged as text,
 * and the event number as a combo-box index.
 */
#include "cameras/CD_Event.h"

#include "ResourceIds.h"
#include "platform/framework/DataExchange.h"

using namespace platform::framework;

CD_Event::CD_Event(QWidget* parent) : CDialog(ids::IDD_EVENT, parent)
{
}

CD_Event::~CD_Event() = default;

void CD_Event::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, ids::IDC_DLG_CAMERA_NAME, m_strCamera);
    DDX_Text(pDX, ids::IDC_DLG_TERMINAL, m_strTerminal);
    DDX_CBIndex(pDX, ids::IDC_EVENT_ID, m_nEvent);
}

bool CD_Event::OnInitDialog()
{
    CDialog::OnInitDialog();
    return true;
}
