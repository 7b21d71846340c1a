// Asks the operator for a connection string in the Data Link dialog.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace browser {

class DataLinkDialog;

// Built for one prompt: call PromptNew or PromptEdit, then GetConnectionString on true.
class CDataSourceLocator
{
public:
    explicit CDataSourceLocator(QWidget* owner = nullptr);
    virtual ~CDataSourceLocator();
    CDataSourceLocator(const CDataSourceLocator&) = delete;
    CDataSourceLocator& operator=(const CDataSourceLocator&) = delete;

    // A new data source; false on cancel, with the string emptied.
    bool PromptNew();
    // The given string to edit; false on cancel, with the string left as it was.
    bool PromptEdit(QString connection);
    QString GetConnectionString() const;

    // Test seam: answers the prepared dialog in place of the operator; true for OK.
    using PromptHook = std::function<bool(DataLinkDialog& dialog)>;
    static PromptHook SetPromptForTesting(PromptHook hook);

private:
    bool Run();

    QString m_strConnection;
    std::unique_ptr<DataLinkDialog> m_pLocator;
};

} // namespace browser
