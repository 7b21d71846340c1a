// The video-folder page: where the GeoVision, Axis and ACTi recordings lie.
#pragma once

#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CRuntimeClass.h"

#include <QString>

class CPP_Video final : public platform::framework::CPropertyPage
{
    Q_OBJECT
    DECLARE_DYNCREATE(CPP_Video)

public:
    CPP_Video();
    ~CPP_Video() override;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;

    // Message map
    void OnBrowseGeoVision();
    void OnBrowseAxis();
    void OnBrowseACTi();

    QString m_strAxisFolder;
    QString m_strGeoVisionFolder;
    QString m_strACTiFolder;

private:
    void ConnectMessageMap();
    // Reads the controls, lets the operator choose a folder from folder's text; a choice replaces it.
    void BrowseFolder(QString& folder);
};
