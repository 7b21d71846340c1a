#include "cameras/CD_Camera.h"

#include "ResourceIds.h"
#include "platform/framework/DataExchange.h"

#include <QComboBox>

using namespace platform::framework;

CD_Camera::CD_Camera(QWidget* parent) : CDialog(ids::IDD_CAMERA, parent)
{
}

CD_Camera::~CD_Camera() = default;

void CD_Camera::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_CAMERA_ID, m_comboID);
    DDX_Text(pDX, ids::IDC_CAMERA_NAME, m_strName);
    DDX_CBIndex(pDX, ids::IDC_CAMERA_ID, m_nID);
    DDX_Radio(pDX, ids::IDC_CAMERA_AXIS, m_nType);
}

bool CD_Camera::OnInitDialog()
{
    // Shows the kind it is given: Axis for a new camera, the camera's own kind when one is edited.
    return CDialog::OnInitDialog();
}

void CD_Camera::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_strName.isEmpty()) {
        if (QWidget* name = GetDlgItem(ids::IDC_CAMERA_NAME))
            name->setFocus();
        return;
    }
    m_bNotAxis = m_nType != 0;
    EndDialog(ids::IDOK);
}
