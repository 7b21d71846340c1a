// A view of a document inside a child frame.
#pragma once

#include "CCmdTarget.h"

#include <QWidget>

namespace platform::framework {

class CDocument;
class CMDIChildWnd;

class CView
    : public QWidget
    , public CCmdTarget
{
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    // Creates the view's contents on `parent` (the frame); false fails the frame's creation.
    virtual bool Create(QWidget* parent);
    // Called once after the document and view are joined, before the frame is shown.
    virtual void OnInitialUpdate();       // base: OnUpdate(nullptr)
    virtual void OnUpdate(CView* sender); // base: update()

    CDocument* GetDocument() const { return m_pDocument; }
    CMDIChildWnd* GetParentFrame() const;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

} // namespace platform::framework
