/*
 * Edits one live view. The caller fills the members, data exchange moves them into the controls,
 * and on OK they are read back; the address is taken from the IP control only at that point. The
 * codec button is enabled only while recording is checked. The codec is chosen through
 * ICCompressorChoose, which stores the compressor's description, code and quality.
 */
#include "cameras/CD_Live.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "cameras/CD_CompressorChoose.h"
#include "platform/framework/CIPAddressCtrl.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "platform/video/Compressor.h"

using namespace platform::framework;
using namespace platform::video;
using platform::resources::LoadStringRes;

CD_Live::CD_Live(QWidget* parent) : CDialog(ids::IDD_LIVE, parent)
{
    ConnectMessageMap();
}

CD_Live::~CD_Live() = default;

void CD_Live::ConnectMessageMap()
{
    MapClicked(ids::IDC_LIVE_CHOOSE_CODEC, [this] { OnChooseCodec(); });
    MapClicked(ids::IDC_LIVE_RECORD, [this] { OnRecord(); });
    MapClicked(ids::IDC_LIVE_CAMERAS, [this] { OnCameras(); });
}

void CD_Live::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ids::IDC_LIVE_IP, m_ipCamera);
    DDX_Text(pDX, ids::IDC_LIVE_NAME, m_strName);
    DDX_Check(pDX, ids::IDC_LIVE_RECORD, m_bRecord);
    DDX_CBIndex(pDX, ids::IDC_LIVE_FPS, m_nFPS);
    DDX_CBIndex(pDX, ids::IDC_LIVE_RESOLUTION, m_nResolution);
    DDX_Check(pDX, ids::IDC_LIVE_BLACKWHITE, m_bBlackWhite);
    DDX_Check(pDX, ids::IDC_LIVE_DATE, m_bDate);
    DDX_Check(pDX, ids::IDC_LIVE_TEXT, m_bText);
    DDX_Check(pDX, ids::IDC_LIVE_TIME, m_bTime);
    DDX_Text(pDX, ids::IDC_LIVE_CODEC, m_strCodec);
    DDX_CBIndex(pDX, ids::IDC_LIVE_QUALITY, m_nQuality);
    DDX_CBIndex(pDX, ids::IDC_LIVE_CAMERA_ID, m_nCameraID);
    DDX_Text(pDX, ids::IDC_LIVE_CODEC_QUALITY, m_strQuality);
}

bool CD_Live::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_ipCamera)
        m_ipCamera->SetAddress(m_dwIP);
    if (m_bExisting)
        EnableDlgItem(ids::IDC_LIVE_NAME, false);
    EnableCodec();
    return true;
}

void CD_Live::EnableCodec()
{
    // Reads the controls first so that m_bRecord matches the checkbox before the button is enabled
    // or disabled.
    UpdateData(true);
    EnableDlgItem(ids::IDC_LIVE_CHOOSE_CODEC, m_bRecord);
}

void CD_Live::OnRecord()
{
    EnableCodec();
}

void CD_Live::OnCameras()
{
    theApp.ShowOptions(3);
}

void CD_Live::OnChooseCodec()
{
    // Reads the controls first so that the UpdateData(false) below does not overwrite the user's
    // unsaved edits with older member values.
    UpdateData(true);
    COMPVARS vars;
    vars.cbSize = sizeof vars;
    if (!ICCompressorChoose(this, ICMF_CHOOSE_ALLCOMPRESSORS, &vars, LoadStringRes(ids::IDS_CODEC_TITLE)))
        return;
    m_strFourCC = FourCCToString(vars.fccHandler);
    CompressorInfo info;
    // If the compressor's information cannot be read, the description stays empty, and OnOK then
    // refuses to record with it.
    m_strCodec = ICGetInfo(vars.fccHandler, info) ? info.description : QString();
    m_nCodecQuality = vars.lQ;
    // The compressor's default quality has no percentage to show.
    m_strQuality = vars.lQ == ICQUALITY_DEFAULT ? QStringLiteral("---") : QString::number(vars.lQ / 100);
    ICCompressorFree(&vars);
    UpdateData(false);
}

void CD_Live::OnOK()
{
    if (!UpdateData(true))
        return;
    // Shows the message and puts the focus on the field to correct; the dialog stays open.
    auto refuse = [this](int stringId, int focusId) {
        AfxMessageBox(LoadStringRes(stringId), MB_ICONERROR | MB_OK);
        if (QWidget* control = GetDlgItem(focusId))
            control->setFocus();
    };
    if (m_strName.isEmpty()) {
        refuse(ids::IDS_ENTER_NAME, ids::IDC_LIVE_NAME);
        return;
    }
    // Recording needs a codec; when recording is off, an empty codec is accepted.
    if (m_bRecord && m_strCodec.isEmpty()) {
        refuse(ids::IDS_NO_CODEC, ids::IDC_LIVE_CODEC);
        return;
    }
    // The address is read back only here, so Cancel leaves m_dwIP unchanged.
    if (m_ipCamera)
        m_ipCamera->GetAddress(m_dwIP);
    EndDialog(IDOK);
}
