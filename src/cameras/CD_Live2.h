// Dialog 1150: an empty dialog with OK and Cancel.
#pragma once

#include "platform/framework/CDialog.h"

class CD_Live2 final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_Live2(QWidget* parent = nullptr);
    ~CD_Live2() override;
};
