// The preview template used when no browser supplies one: empty document, frame and form.
#pragma once

namespace platform::framework {
class CMultiDocTemplate;
}

// Template of resource 1070 with a plain document, MDI child frame and an empty form view.
platform::framework::CMultiDocTemplate* CreateDefaultPreviewTemplate();
