// Creates documents with their child frames and views, titled "<name><n>".
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace platform::framework {

class CDocument;
class CMDIChildWnd;
class CMDIFrameWnd;
class CView;

class CMultiDocTemplate
{
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    using DocFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    // Document string <resourceId>, icon <resourceId>, shared menu <resourceId>.
    CMultiDocTemplate(int resourceId, DocFactory doc, FrameFactory frame, ViewFactory view);
    template<class Doc, class Frame, class View> static std::unique_ptr<CMultiDocTemplate> Make(int resourceId)
    {
        return std::make_unique<CMultiDocTemplate>(
            resourceId, [] { return new Doc; }, [] { return new Frame; }, [] { return new View; });
    }
    ~CMultiDocTemplate(); // closes its open documents
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    int GetResourceId() const { return m_nIDResource; }
    // A field of the document string (split at "\n"); false and empty when it is missing or empty.
    bool GetDocString(QString& value, DocStringIndex index) const;
    QString GetDocString(DocStringIndex index) const;
    QIcon GetIcon() const;

    // The frame the children open in; default: the application's main window when it is a CMDIFrameWnd.
    void SetMDIFrame(CMDIFrameWnd* frame) { m_pFrame = frame; }
    CMDIFrameWnd* GetMDIFrame() const;

    // Creates document, frame and view; an empty path makes a new document titled
    // "<docName><n>" (n counts per template from 1). The view's OnInitialUpdate runs before the
    // frame is shown. nullptr when any step fails (nothing is left behind).
    CDocument* OpenDocumentFile(const QString& path = {}, bool bMakeVisible = true);
    void SetDefaultTitle(CDocument* doc);

    const QList<CDocument*>& GetDocuments() const { return m_documents; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);
    bool SaveAllModified();
    void CloseAllDocuments(bool bEndSession);

private:
    CMDIChildWnd* CreateNewFrame(CDocument* doc);

    int m_nIDResource;
    DocFactory m_docFactory;
    FrameFactory m_frameFactory;
    ViewFactory m_viewFactory;
    QString m_strDocStrings;
    int m_nUntitledCount = 0;
    CMDIFrameWnd* m_pFrame = nullptr;
    QList<CDocument*> m_documents;
    friend class CMDIChildWnd;
};

} // namespace platform::framework
