/*
 * Picks a terminal of a camera: the terminal number as a combo-box index and the camera's name as
 * text, exchanged with the controls by data exchange.
 */
#include "cameras/CD_Terminal.h"

#include "ResourceIds.h"
#include "platform/framework/DataExchange.h"

using namespace platform::framework;

CD_Terminal::CD_Terminal(QWidget* parent) : CDialog(ids::IDD_TERMINAL, parent)
{
}

CD_Terminal::~CD_Terminal() = default;

void CD_Terminal::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, ids::IDC_TERMINAL_ID, m_nTerminal);
    DDX_Text(pDX, ids::IDC_DLG_CAMERA_NAME, m_strCamera);
}
