// The preview's document: it holds no data and is never saved.
#pragma once

#include "platform/framework/CDocument.h"

namespace platform::framework {
class CCmdUI;
}

namespace browser {

class C_PreviewDoc final : public platform::framework::CDocument
{
    Q_OBJECT
public:
    C_PreviewDoc();
    ~C_PreviewDoc() override;

    void Serialize(platform::framework::CArchive& ar) override;
    bool OnNewDocument() override;

    // Save and Save As stay disabled while a preview is active.
    void OnUpdateFileSave(platform::framework::CCmdUI* pCmdUI);
};

} // namespace browser
