// A child frame in the MDI area, holding one view of one document.
#pragma once

#include "CCmdTarget.h"

#include <QMdiSubWindow>

namespace platform::framework {

class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CView;

// Closing the frame (close box, 57602, CloseAllDocuments) destroys its view and, with the last
// view, its document. A modified document is asked first (SaveModified).
class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CMDIChildWnd(QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    // WM_CREATE: base creates the template's view for the document (CreateView). -1 fails the frame.
    virtual int OnCreate();
    // Every show and hide of the frame, after the default handling.
    virtual void OnShowWindow(bool bShow);
    // The template's view, created, joined to the document and set as the frame's widget.
    CView* CreateView();

    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const;
    CMultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    CMDIFrameWnd* GetMDIFrame() const;
    // The title shown: the document's title.
    void OnUpdateFrameTitle();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CMultiDocTemplate;
    CView* m_pView = nullptr;         // owned as the frame's widget
    CDocument* m_pPendingDoc = nullptr;  // the document OnCreate joins the new view to
    CMultiDocTemplate* m_pTemplate = nullptr;
};

} // namespace platform::framework
