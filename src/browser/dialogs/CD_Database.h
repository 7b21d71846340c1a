// Shows a connection string read-only and replaces it through the Data Link dialog.
#pragma once

#include "platform/framework/CDialog.h"

#include <QString>

namespace browser {

class CD_Database final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_Database(QWidget* parent = nullptr);
    ~CD_Database() override;

    QString m_strConnection;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;

    // Always asks for a new data source, whatever the edit holds.
    void OnModify();
};

} // namespace browser
