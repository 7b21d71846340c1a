// A child frame in the MDI area, holding one view of one document.
#pragma once

#include "CCmdTarget.h"

#include <QMargins>
#include <QMdiSubWindow>
#include <QPoint>

#include <optional>

namespace platform::framework {

class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CView;

// The sizes a frame may be given: x is the width, y the height. A coordinate of 0 leaves that limit
// unset.
struct MINMAXINFO
{
    QPoint ptMinTrackSize;
    QPoint ptMaxTrackSize;
};

// Closing the frame (close box, 57602, CloseAllDocuments) destroys its view and, with the last
// view, its document. A modified document is asked first (SaveModified). A frame never opens with its
// top-left corner outside the MDI area.
class CMDIChildWnd
    : public QMdiSubWindow
    , public CCmdTarget
{
    Q_OBJECT
public:
    explicit CMDIChildWnd(QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    // WM_CREATE: base creates the template's view for the document (CreateView). -1 fails the frame.
    virtual int OnCreate();
    // Every show and hide of the frame, after the default handling.
    virtual void OnShowWindow(bool bShow);
    // After the default handling of a move (the new top-left corner of the client area, in the MDI
    // area's coordinates) and of a resize (the new client size); base: nothing.
    virtual void OnMove(int x, int y);
    virtual void OnSize(int cx, int cy);
    // Asked once, before the frame is first laid out, for its minimum and maximum size; the base
    // fills in the limits the frame has. The answer applies to every later resize, by the user or
    // by the program.
    virtual void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // Inside OnShowWindow: whether the frame was visible before that show or hide (a show that the
    // window system sends while the frame stayed mapped, as when the main window is restored from
    // its icon, finds it visible). Elsewhere: whether it is visible now.
    bool IsWindowVisible() const;
    // The title bar and borders that a child frame draws around its view, in the current style.
    static QMargins FrameMargins();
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
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ApplyMinMaxInfo();
    void SendShowWindow(bool bShow, bool bWasVisible);
    // At the first show: the frame's top-left corner inside the area's visible part.
    void KeepCornerInArea();

    friend class CMultiDocTemplate;
    CView* m_pView = nullptr;           // owned as the frame's widget
    CDocument* m_pPendingDoc = nullptr; // the document OnCreate joins the new view to
    CMultiDocTemplate* m_pTemplate = nullptr;
    std::optional<bool> m_bVisibleBeforeShow; // set only while OnShowWindow runs
    bool m_bOpened = false;                   // its first show has been handled
};

} // namespace platform::framework
