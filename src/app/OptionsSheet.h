// The options sheet as the application sees it; the browser supplies the real one.
#pragma once

#include <QString>

class QWidget;

class IOptionsSheet
{
public:
    virtual ~IOptionsSheet();

    // Start page of the next DoModal.
    virtual void SetActivePage(int page) = 0;
    // Shows the sheet modally; IDOK or IDCANCEL.
    virtual int DoModal() = 0;
    // The database page's connection text after OK.
    virtual QString GetConnectionString() const = 0;
    // The photo page's folder text after OK.
    virtual QString GetPhotoFolder() const = 0;
};
