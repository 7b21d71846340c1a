/*
 * Owns the single live-video dialog through a global holder and gives the shell an interface that
 * creates it hidden and destroys it.
 */
#include "cameras/LiveXHost.h"

LiveXHost g_dlgLiveX;

bool LiveXHost::Create(QWidget* owner)
{
    // A later Create reuses the existing dialog and creates its window again.
    if (!m_dialog)
        m_dialog = new CD_LiveX(owner);
    return m_dialog->Create(owner);
}

namespace {

class LiveXVideoHost final : public ILiveVideoHost
{
public:
    // Destroying the host deletes the dialog; if the owner has already ended it, the pointer reads
    // as null and nothing is deleted.
    ~LiveXVideoHost() override { Destroy(); }

    bool Create(QWidget* parent) override
    {
        if (!g_dlgLiveX.Create(parent))
            return false;
        g_dlgLiveX->hide();
        return true;
    }

    void Destroy() override { g_dlgLiveX.reset(); }
};

} // namespace

std::unique_ptr<ILiveVideoHost> CreateLiveXVideoHost()
{
    return std::make_unique<LiveXVideoHost>();
}
