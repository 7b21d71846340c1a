// The child frame of a live-view window: never smaller than the live picture with the frame's
// borders, and opened at that size; moving or resizing it marks its document.
#pragma once

#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CRuntimeClass.h"

#include <QSize>

class C_LiveFrame final : public platform::framework::CMDIChildWnd
{
    Q_OBJECT
    DECLARE_DYNCREATE(C_LiveFrame)
public:
    // The live picture that the frame must hold.
    static constexpr QSize kLivePicture{320, 240};

    explicit C_LiveFrame(QWidget* parent = nullptr);
    ~C_LiveFrame() override;

    void OnGetMinMaxInfo(platform::framework::MINMAXINFO* lpMMI) override;
    void OnSize(int cx, int cy) override;
    void OnShowWindow(bool bShow) override;
    void OnMove(int x, int y) override;

    QSize m_sizeMin;          // the minimum tracking size and the size at the first show
    bool m_bFirstShow = true; // until the first show or hide has been handled
};
