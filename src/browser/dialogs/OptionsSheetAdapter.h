// The options sheet behind the application's sheet interface.
#pragma once

#include "app/OptionsSheet.h"
#include "browser/dialogs/CPS_Options.h"

#include <memory>

namespace browser {

class OptionsSheetAdapter final : public IOptionsSheet
{
public:
    OptionsSheetAdapter(int captionId, QWidget* parent, int startPage);

    void SetActivePage(int page) override;
    int DoModal() override;
    QString GetConnectionString() const override;
    QString GetPhotoFolder() const override;

    CPS_Options& Sheet() { return m_sheet; }

private:
    CPS_Options m_sheet;
};

// The database page and the photo page, no Apply button; startPage beyond the last page shows the last.
std::unique_ptr<IOptionsSheet> CreateOptionsSheet(int captionId, QWidget* parent, int startPage);

} // namespace browser
