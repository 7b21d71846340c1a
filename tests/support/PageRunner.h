// Shows pages in a property sheet and runs a body inside its event loop, as an operator would.
#pragma once

#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CPropertySheet.h"

#include <QDialog>
#include <QTimer>

#include <functional>

namespace testsupport {

// Adds the pages in order and shows the sheet at its first page; a sheet the body left open is
// cancelled, so that no test can hang. Returns the sheet's result.
inline int RunSheet(std::initializer_list<platform::framework::CPropertyPage*> pages,
                    const std::function<void(platform::framework::CPropertySheet&)>& body)
{
    platform::framework::CPropertySheet sheet(QStringLiteral("Quorvanel opcije"));
    for (auto* page : pages)
        sheet.AddPage(page);
    sheet.m_psh.dwFlags |= platform::framework::PSH_NOAPPLYNOW;
    QTimer::singleShot(0, &sheet, [&] {
        body(sheet);
        if (sheet.isVisible())
            static_cast<QDialog&>(sheet).reject();
    });
    return sheet.DoModal();
}

} // namespace testsupport
