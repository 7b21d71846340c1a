/*
 * Turns the three factories into open MDI documents. OpenDocumentFile gets a document from the
 * document factory, registers it in m_documents, builds its child frame through CreateNewFrame,
 * then either starts a new untitled document or loads the path, and finally adds the frame to the
 * main frame's MDI area. The document string loaded for the resource id is split at newlines to
 * give the title prefix and the other fields. AddDocument and RemoveDocument keep each document's
 * m_pDocTemplate in step with the list.
 */
#include "CMultiDocTemplate.h"

#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CMDIFrameWnd.h"
#include "CView.h"
#include "CWinApp.h"
#include "FrameworkLog.h"
#include "platform/resources/ResourceModule.h"

#include <QMdiArea>

namespace platform::framework {

CMultiDocTemplate::CMultiDocTemplate(int resourceId, DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_nIDResource(resourceId)
    , m_docFactory(std::move(doc))
    , m_frameFactory(std::move(frame))
    , m_viewFactory(std::move(view))
    , m_strDocStrings(platform::resources::LoadStringRes(resourceId))
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Each still-registered document gets OnCloseDocument; the bool argument is ignored.
    CloseAllDocuments(true);
}

bool CMultiDocTemplate::GetDocString(QString& value, DocStringIndex index) const
{
    // The string is split on every call. For example, with "Main\nDrawing", docName (index 1)
    // gives "Drawing", and any index past the last field gives an empty value and false.
    const QStringList fields = m_strDocStrings.split(QLatin1Char('\n'));
    value = index < fields.size() ? fields.at(index) : QString();
    return !value.isEmpty();
}

QString CMultiDocTemplate::GetDocString(DocStringIndex index) const
{
    QString value;
    GetDocString(value, index);
    return value;
}

QIcon CMultiDocTemplate::GetIcon() const
{
    return platform::resources::ResourceModule::current().icon(m_nIDResource);
}

CMDIFrameWnd* CMultiDocTemplate::GetMDIFrame() const
{
    // A frame set with SetMDIFrame wins; otherwise the cast gives nullptr when the main window is
    // not a CMDIFrameWnd.
    if (m_pFrame)
        return m_pFrame;
    CWinApp* app = AfxGetApp();
    return app ? qobject_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* doc)
{
    // Adding a document twice changes nothing.
    if (!m_documents.contains(doc)) {
        m_documents.append(doc);
        doc->m_pDocTemplate = this;
    }
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc)
{
    // The back-pointer is cleared only for a document that was in the list.
    if (m_documents.removeOne(doc))
        doc->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    QString name;
    if (!GetDocString(name, docName))
        name = QStringLiteral("Untitled");
    // With docName "Drawing" and a count of 0 the title is "Drawing1". The count rises only after
    // OnNewDocument succeeds, so a failed new document leaves its number free for the next one.
    doc->SetTitle(name + QString::number(m_nUntitledCount + 1));
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* doc)
{
    CMDIChildWnd* frame = m_frameFactory ? m_frameFactory() : nullptr;
    if (!frame)
        return nullptr;
    frame->m_pTemplate = this;
    // The document is reachable through m_pPendingDoc only while OnCreate runs; the pointer is
    // cleared whatever the result.
    frame->m_pPendingDoc = doc;
    const QIcon icon = GetIcon();
    if (!icon.isNull())
        frame->setWindowIcon(icon);
    const int created = frame->OnCreate();
    frame->m_pPendingDoc = nullptr;
    // A frame that created no active view counts as a failure and is deleted with whatever it
    // built.
    if (created == -1 || !frame->GetActiveView()) {
        delete frame;
        return nullptr;
    }
    // With the frame as context object, Qt drops this connection when the frame is destroyed.
    QObject::connect(doc, &CDocument::titleChanged, frame, [frame] { frame->OnUpdateFrameTitle(); });
    return frame;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool bMakeVisible)
{
    // Checked before anything is created, so a missing frame leaves no document behind.
    CMDIFrameWnd* mainFrame = GetMDIFrame();
    if (!mainFrame) {
        qCWarning(lcFramework) << "document template" << m_nIDResource << "has no MDI frame";
        return nullptr;
    }
    CDocument* doc = m_docFactory ? m_docFactory() : nullptr;
    if (!doc)
        return nullptr;
    AddDocument(doc);

    CMDIChildWnd* frame = CreateNewFrame(doc);
    if (!frame) {
        // The registration is undone before the delete, so the list never holds a dangling
        // pointer.
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    // From here on the frame owns the view, and the view's going closes the document.
    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // Once the frame exists, cleanup goes through OnCloseDocument instead of a plain
            // delete.
            doc->OnCloseDocument();
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(path)) {
            doc->OnCloseDocument();
            return nullptr;
        }
        // The path is recorded only after the document has loaded it.
        doc->SetPathName(path);
    }

    // The frame joins the MDI area and gets its title before OnInitialUpdate, and it is shown only
    // after that.
    mainFrame->MDIClient()->addSubWindow(frame);
    frame->OnUpdateFrameTitle();
    frame->GetActiveView()->OnInitialUpdate();
    if (bMakeVisible) {
        frame->show();
        mainFrame->MDIClient()->setActiveSubWindow(frame);
        frame->GetActiveView()->setFocus();
    }
    return doc;
}

bool CMultiDocTemplate::SaveAllModified()
{
    // A copy is iterated so that changes to the list during SaveModified cannot disturb the loop;
    // the first refusal stops it.
    const QList<CDocument*> documents = m_documents;
    for (CDocument* doc : documents) {
        if (!doc->SaveModified())
            return false;
    }
    return true;
}

void CMultiDocTemplate::CloseAllDocuments(bool)
{
    // A copy is iterated because closing removes documents. The contains check skips any document
    // already gone through an earlier close.
    const QList<CDocument*> documents = m_documents;
    for (CDocument* doc : documents) {
        if (m_documents.contains(doc))
            doc->OnCloseDocument();
    }
}

} // namespace platform::framework
