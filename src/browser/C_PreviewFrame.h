// The preview's child frame; it opens at 580 x 436, keeping its top-left corner.
#pragma once

#include "platform/framework/CMDIChildWnd.h"

namespace browser {

class C_PreviewFrame final : public platform::framework::CMDIChildWnd
{
    Q_OBJECT
public:
    static constexpr int kFirstWidth = 580;
    static constexpr int kFirstHeight = 436;

    explicit C_PreviewFrame(QWidget* parent = nullptr);
    ~C_PreviewFrame() override;

    int OnCreate() override;
    void OnShowWindow(bool bShow) override;

    bool m_bFirstShow = true; // until the first show or hide has been handled

private:
    void PutViewInScroller();
};

} // namespace browser
