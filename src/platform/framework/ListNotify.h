// The list-view notifications the preview form handles, in the shape the handlers expect.
#pragma once

#include <QChar>

namespace platform::framework {

inline constexpr unsigned LVIF_TEXT = 0x0001;

// LVN_GETDISPINFO: the handler copies the text of (iItem, iSubItem) into pszText.
struct NMLVDISPINFO
{
    unsigned mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    QChar* pszText = nullptr;
    int cchTextMax = 0; // buffer size in characters, the terminating zero included
};

// LVN_ITEMCHANGED.
struct NMLISTVIEW
{
    int iItem = -1;
    unsigned uNewState = 0;
    unsigned uOldState = 0;
};

} // namespace platform::framework
