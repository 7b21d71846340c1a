#include "cameras/LiveXHost.h"

LiveXHost g_dlgLiveX;

CD_LiveX& LiveXHost::get()
{
    if (!m_dialog)
        m_dialog = std::make_unique<CD_LiveX>();
    return *m_dialog;
}
