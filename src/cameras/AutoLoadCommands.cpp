/*
 * Shows the auto-load dialog; opening an entry does nothing and returns true.
 */
#include "cameras/AutoLoadCommands.h"

#include "app/QuorvanelApp.h"
#include "cameras/CD_AutoLoad.h"

void ShowAutoLoadDialog(C_QuorvanelApp& /*app*/)
{
    CD_AutoLoad dialog(nullptr);
    dialog.DoModal();
}

bool OpenAutoLoadEntry(C_QuorvanelApp& /*app*/, QMap<QString, int>* /*pMap*/)
{
    return true;
}
