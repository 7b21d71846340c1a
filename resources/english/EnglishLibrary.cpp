// The exports of the English resource library; its resources register themselves when it loads.
#include "platform/resources/LibraryExports.h"

extern "C" __attribute__((visibility("default"))) const char* GetLanguageNameForTervix()
{
    return "English";
}

extern "C" __attribute__((visibility("default"))) const char* QuorvanelResourceRoot()
{
    return ":/english";
}
