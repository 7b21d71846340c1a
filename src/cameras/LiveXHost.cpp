#include "cameras/LiveXHost.h"

LiveXHost g_dlgLiveX;

CD_LiveX& LiveXHost::get()
{
    if (!m_dialog)
        m_dialog = std::make_unique<CD_LiveX>();
    return *m_dialog;
}

namespace {

class LiveXVideoHost final : public ILiveVideoHost
{
public:
    ~LiveXVideoHost() override { Destroy(); }

    bool Create(QWidget* parent) override
    {
        if (!g_dlgLiveX->Create(parent))
            return false;
        g_dlgLiveX->hide();
        return true;
    }

    void Destroy() override
    {
        if (g_dlgLiveX.exists())
            g_dlgLiveX.reset();
    }
};

} // namespace

std::unique_ptr<ILiveVideoHost> CreateLiveXVideoHost()
{
    return std::make_unique<LiveXVideoHost>();
}
