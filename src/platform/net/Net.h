// Start-up and clean-up of the component and socket layers, called in the program's order.
#pragma once

namespace platform::net {

// Component layer. Counted: each successful call needs a CoUninitialize.
bool CoInitialize();
void CoUninitialize();
bool isComInitialized();

// Socket layer (version major.minor, 1.1 or later). Counted: each successful call needs a WSACleanup.
bool WSAStartup(int major, int minor);
void WSACleanup();
bool isSocketsStarted();

// Makes every following WSAStartup fail while set.
void setStartupFailureForTesting(bool fail);

} // namespace platform::net
