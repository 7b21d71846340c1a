// The options sheet: the database page and the photo page.
#pragma once

#include "browser/dialogs/CPP_DataBase.h"
#include "browser/dialogs/CPP_PhotoStorage.h"
#include "platform/framework/CPropertySheet.h"

namespace browser {

// Cancel puts theApp.m_strConnection back to its value when the sheet was built.
class CPS_Options final : public platform::framework::CPropertySheet
{
    Q_OBJECT

public:
    CPS_Options(int captionId, QWidget* parent = nullptr, int selectPage = 0);
    ~CPS_Options() override;

    CPP_PhotoStorage m_pagePhotoStorage;
    CPP_DataBase m_pageDataBase;

    bool OnCommand(int id, int notification, QWidget* control) override;
    bool OnInitDialog() override;
};

} // namespace browser
