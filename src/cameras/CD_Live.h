// The properties of one live view of a network camera (dialog 1115): name, address, picture, overlays
// and recording with its codec. The caller sets the members before DoModal and reads them after IDOK.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

namespace platform::framework {
class CIPAddressCtrl;
}

class CD_Live final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    // 192.168.1.100, an address of the local network.
    static constexpr quint32 DefaultCameraAddress = 0xC0A80164u;

    explicit CD_Live(QWidget* parent = nullptr);
    ~CD_Live() override;

    bool m_bExisting = false; // the view exists: its name cannot be changed
    platform::framework::CIPAddressCtrl* m_ipCamera = nullptr;
    QString m_strName;
    bool m_bRecord = false;
    int m_nFPS = 7;        // "8"
    int m_nResolution = 0; // "320x240"
    bool m_bBlackWhite = false;
    bool m_bDate = false;
    bool m_bText = false;
    bool m_bTime = false;
    QString m_strCodec;  // the chosen compressor's description
    int m_nQuality = 1;  // "Dobar"
    int m_nCameraID = 0; // "01"
    QString m_strQuality = QStringLiteral("---");
    quint32 m_dwIP = DefaultCameraAddress; // the first field in the most significant byte
    QString m_strFourCC;                   // the chosen compressor's code, lowest byte first
    int m_nCodecQuality = 0;               // 0 to 10000, or -1 for the compressor's default

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void OnChooseCodec();
    void OnRecord();
    void OnCameras();

private:
    void ConnectMessageMap();
    void EnableCodec();
};
