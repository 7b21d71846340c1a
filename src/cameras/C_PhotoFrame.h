// The child frame of a checkpoint window; it opens at 440 x 290, and moving or resizing it marks its
// document.
#pragma once

#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CRuntimeClass.h"

class C_PhotoFrame final : public platform::framework::CMDIChildWnd
{
    Q_OBJECT
    DECLARE_DYNCREATE(C_PhotoFrame)
public:
    static constexpr int kFirstWidth = 440;
    static constexpr int kFirstHeight = 290;

    explicit C_PhotoFrame(QWidget* parent = nullptr);
    ~C_PhotoFrame() override;

    void OnShowWindow(bool bShow) override;
    void OnMove(int x, int y) override;
    void OnSize(int cx, int cy) override;

    bool m_bFirstShow = true; // until the first show of the hidden frame has been handled
};
