// What moving or resizing a checkpoint or live frame does to its document.
#pragma once

namespace platform::framework {
class CMDIChildWnd;
}

// Marks the document of the frame's active view as modified; a frame without an active view, or
// whose view has no document, marks nothing.
void MarkActiveDocumentModified(platform::framework::CMDIChildWnd* frame);
