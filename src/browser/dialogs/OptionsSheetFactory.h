// Builds the program's options sheet behind the application's sheet interface.
#pragma once

#include "app/OptionsSheet.h"

#include <memory>

class QWidget;

namespace browser {

// The database page and the photo page, no Apply button; startPage beyond the last page shows the last.
std::unique_ptr<IOptionsSheet> CreateOptionsSheet(int captionId, QWidget* parent, int startPage);

} // namespace browser
