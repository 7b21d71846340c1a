/*
 * Registers one handler that disables Save and Save As, and reads and writes nothing when
 * serialized, so the preview document never has anything to store.
 */
#include "browser/C_PreviewDoc.h"

#include "ResourceIds.h"
#include "platform/framework/CCmdUI.h"

namespace browser {

C_PreviewDoc::C_PreviewDoc()
{
    // Both commands share one handler that disables them.
    AddUpdateCommandUI(ids::ID_FILE_SAVE, this, &C_PreviewDoc::OnUpdateFileSave);
    AddUpdateCommandUI(ids::ID_FILE_SAVE_AS, this, &C_PreviewDoc::OnUpdateFileSave);
}

C_PreviewDoc::~C_PreviewDoc() = default;

void C_PreviewDoc::Serialize(platform::framework::CArchive&)
{
    // A preview reads and writes nothing.
}

bool C_PreviewDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void C_PreviewDoc::OnUpdateFileSave(platform::framework::CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}

} // namespace browser
