// A preview template for the shell's own tests, which link no feature: empty document, frame and form.
#pragma once

namespace platform::framework {
class CMultiDocTemplate;
}

// Template of resource 1070 with a plain document, MDI child frame and an empty form view.
platform::framework::CMultiDocTemplate* CreateShellPreviewTemplate();
