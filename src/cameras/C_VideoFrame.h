// The child frame of a video window; it opens at 338 x 414. Moving or resizing it leaves its
// document alone.
#pragma once

#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CRuntimeClass.h"

class C_VideoFrame final : public platform::framework::CMDIChildWnd
{
    Q_OBJECT
    DECLARE_DYNCREATE(C_VideoFrame)
public:
    static constexpr int kFirstWidth = 338;
    static constexpr int kFirstHeight = 414;

    explicit C_VideoFrame(QWidget* parent = nullptr);
    ~C_VideoFrame() override;

    int OnCreate() override;
    void OnShowWindow(bool bShow) override;

    bool m_bFirstShow = true; // until the first show or hide has been handled
};
