// The camera dialog (template 1101): a camera's name, ID and kind.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

class QComboBox;

class CD_Camera final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_Camera(QWidget* parent = nullptr);
    ~CD_Camera() override;

    QComboBox* m_comboID = nullptr;
    QString m_strName;
    int m_nID = 0;           // index of "01" to "16"
    int m_nType = 0;         // 0 Axis, 1 GeoVision, 2 ACTi
    bool m_bNotAxis = false; // set on OK

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
};
