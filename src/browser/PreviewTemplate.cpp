/*
 * Builds the preview windows' document template, tying the document, frame and form classes to one
 * resource id.
 */
#include "browser/PreviewTemplate.h"

#include "ResourceIds.h"
#include "browser/C_PreviewDoc.h"
#include "browser/C_PreviewForm.h"
#include "browser/C_PreviewFrame.h"

namespace browser {

platform::framework::CMultiDocTemplate* CreatePreviewTemplate()
{
    return platform::framework::CMultiDocTemplate::Make<C_PreviewDoc, C_PreviewFrame, C_PreviewForm>(ids::IDR_PREVIEW)
        .release();
}

} // namespace browser
