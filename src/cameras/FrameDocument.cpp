/*
 * Marks the document behind a frame's active view as modified, for frames whose moves and resizes
 * count as document changes.
 */
#include "cameras/FrameDocument.h"

#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CView.h"

void MarkActiveDocumentModified(platform::framework::CMDIChildWnd* frame)
{
    platform::framework::CView* view = frame->GetActiveView();
    if (platform::framework::CDocument* doc = view ? view->GetDocument() : nullptr)
        doc->SetModifiedFlag(true);
}
