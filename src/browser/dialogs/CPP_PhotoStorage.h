// The options sheet's photo page: the folder of the checkpoint photos.
#pragma once

#include "platform/framework/CPropertyPage.h"

#include <QString>

class QPushButton;

namespace browser {

class CPP_PhotoStorage final : public platform::framework::CPropertyPage
{
    Q_OBJECT

public:
    CPP_PhotoStorage();
    ~CPP_PhotoStorage() override;

    QPushButton* m_btnBrowse = nullptr;
    QString m_strPhotoFolder;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    void OnOK() override;

    void OnBrowseFolder();

private:
    void ConnectMessageMap();
};

} // namespace browser
