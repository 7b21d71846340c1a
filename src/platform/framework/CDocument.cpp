/*
 * Keeps a document's path, title and modified flag, and reads and writes its contents through
 * Serialize with a CArchive over a QFile. Views and the document point at each other. AddView and
 * RemoveView keep both sides in step, and losing the last view runs OnCloseDocument, which deletes
 * the frames and then the document itself. m_bClosing stops that chain from starting again while a
 * close or destruction is under way.
 */
#include "CDocument.h"

#include "CArchive.h"
#include "CMDIChildWnd.h"
#include "CMultiDocTemplate.h"
#include "CView.h"
#include "MessageBox.h"

#include <QFile>
#include <QFileInfo>

namespace platform::framework {

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    m_bClosing = true;
    for (CView* view : std::as_const(m_views))
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

bool CDocument::OnNewDocument()
{
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The archive is declared after the file, so it is destroyed first, while the file is still
    // open.
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    SetModifiedFlag(false);
    return true;
}

void CDocument::Serialize(CArchive&)
{
}

void CDocument::OnCloseDocument()
{
    m_bClosing = true;
    // Frames own the views; deleting a frame removes its view from m_views.
    while (!m_views.isEmpty()) {
        // The view leaves the list before its frame is deleted, so a RemoveView call during that
        // deletion finds nothing to remove.
        CView* view = m_views.takeFirst();
        view->m_pDocument = nullptr;
        if (CMDIChildWnd* frame = view->GetParentFrame())
            delete frame;
        else
            delete view;
    }
    // The document must be on the heap, and no caller may use it after this returns.
    delete this;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    switch (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(name), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        // Yes saves only to an existing path, so an untitled document or a failed save returns
        // false. No falls to the default case and returns true with the changes unsaved.
        return !m_strPathName.isEmpty() && OnSaveDocument(m_strPathName);
    default:
        return true;
    }
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    emit titleChanged(title);
}

void CDocument::SetPathName(const QString& path)
{
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName());
}

void CDocument::AddView(CView* view)
{
    if (!view || m_views.contains(view))
        return;
    m_views.append(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    if (!m_views.removeOne(view))
        return;
    view->m_pDocument = nullptr;
    // This deletes the document, so the caller must not use it afterwards.
    if (m_views.isEmpty() && !m_bClosing)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender)
{
    for (CView* view : std::as_const(m_views)) {
        if (view != sender)
            view->OnUpdate(sender);
    }
}

} // namespace platform::framework
