// The auto-load dialog (template 1043): the files opened at start, kept in theApp.m_mapAutoLoad.
#pragma once

#include "platform/framework/CDialog.h"

namespace platform::framework {
class CListBox;
}

class CD_AutoLoad final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_AutoLoad(QWidget* parent = nullptr);
    ~CD_AutoLoad() override;

    // Field 3 of the document strings 1032 and 1072 with their patterns: two choices, "*.qnw" and "*.qnl".
    static QString BuildFileFilter();

    platform::framework::CListBox* m_listFiles = nullptr;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    // Message map
    void OnAddFile();
    void OnRemoveFile();
    void OnLoadNow();

private:
    void AddPath(const QString& path);
};
