// The document template of the preview windows.
#pragma once

#include "platform/framework/CMultiDocTemplate.h"

namespace browser {

// Resource 1070 with C_PreviewDoc, C_PreviewFrame and C_PreviewForm; the caller owns it.
platform::framework::CMultiDocTemplate* CreatePreviewTemplate();

} // namespace browser
