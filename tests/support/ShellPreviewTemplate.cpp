/*
 * Builds the document template used by the shell's tests for previews; its factories make a plain
 * document, an MDI child frame and a form view over an empty form.
 */
#include "ShellPreviewTemplate.h"

#include "ResourceIds.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CFormView.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMultiDocTemplate.h"

using namespace platform::framework;

namespace {

// Only the "child" style and a zero size: a form with no controls.
platform::resources::DialogTemplate EmptyForm()
{
    platform::resources::DialogTemplate form;
    form.styles = {QStringLiteral("child")};
    form.size = QSize(0, 0);
    return form;
}

} // namespace

CMultiDocTemplate* CreateShellPreviewTemplate()
{
    return new CMultiDocTemplate(
        ids::IDR_PREVIEW, [] { return new CDocument; }, [] { return new CMDIChildWnd; },
        [] { return new CFormView(EmptyForm()); });
}
